pv_test(app pv_app)
add_dependencies(tests_app pelvoran)
