# The level benchmark drives the game world in-process and also runs the game program itself.
add_executable(bench_level ${CMAKE_CURRENT_SOURCE_DIR}/bench_level.cpp)
target_link_libraries(bench_level PRIVATE pv_app benchmark::benchmark)
target_compile_definitions(bench_level PRIVATE PV_BINARY="$<TARGET_FILE:pelvoran>")
add_dependencies(bench_level pelvoran)
