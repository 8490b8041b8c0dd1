pv_test(progress pv_game)
