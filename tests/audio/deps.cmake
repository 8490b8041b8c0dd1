pv_test(audio pv_game)
