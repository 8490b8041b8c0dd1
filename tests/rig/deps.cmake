pv_test(rig pv_rig)
