# The render benchmark needs only the renderer, so it builds even while the game does not.
add_executable(bench_render ${CMAKE_CURRENT_SOURCE_DIR}/bench_render.cpp)
target_link_libraries(bench_render PRIVATE pv_render pv_data benchmark::benchmark)
