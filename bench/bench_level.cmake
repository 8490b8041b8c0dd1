# The level benchmark replays a level through the level harness the level tests use.
add_executable(bench_level ${CMAKE_CURRENT_SOURCE_DIR}/bench_level.cpp)
target_include_directories(bench_level PRIVATE "${CMAKE_SOURCE_DIR}/tests/levels")
target_link_libraries(bench_level PRIVATE pv_app benchmark::benchmark)
