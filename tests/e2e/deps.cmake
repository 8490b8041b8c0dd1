pv_test(e2e pv_app)
add_dependencies(tests_e2e pelvoran)
