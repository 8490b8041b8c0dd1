pv_test(screens pv_game)
