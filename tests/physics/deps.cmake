pv_test(physics pv_physics)
