pv_test(store pv_store)
#The profile tool lives in the app, but needs nothing of it beyond the store.
    target_sources(tests_store PRIVATE "${CMAKE_SOURCE_DIR}/src/app/profile_tool.cpp")
