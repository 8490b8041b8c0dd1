pv_test(level pv_game pv_app)
