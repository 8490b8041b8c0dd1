pv_test(actors pv_app)
