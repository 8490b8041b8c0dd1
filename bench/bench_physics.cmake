# The physics benchmark needs only the physics layer, not the whole app.
add_executable(bench_physics ${CMAKE_CURRENT_SOURCE_DIR}/bench_physics.cpp)
target_link_libraries(bench_physics PRIVATE pv_physics benchmark::benchmark)
