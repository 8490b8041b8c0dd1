pv_test(render pv_render SDL2_image::SDL2_image)
