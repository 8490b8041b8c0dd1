pv_test(levels pv_app)
