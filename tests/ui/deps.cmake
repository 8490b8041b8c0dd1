pv_test(ui pv_ui)
