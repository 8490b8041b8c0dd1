pv_test(core pv_data)
