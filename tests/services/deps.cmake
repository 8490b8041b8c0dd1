pv_test(services pv_game)
