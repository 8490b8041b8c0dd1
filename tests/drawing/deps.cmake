pv_test(drawing pv_game pv_app)
