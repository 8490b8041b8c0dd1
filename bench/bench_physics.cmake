# The physics benchmark needs the physics layer, and the game for the hard bee's own steering.
add_executable(bench_physics ${CMAKE_CURRENT_SOURCE_DIR}/bench_physics.cpp)
target_link_libraries(bench_physics PRIVATE pv_game benchmark::benchmark)
