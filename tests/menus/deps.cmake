pv_test(menus pv_app)
