# The drawing benchmark needs the game library (the drawing manager and the level controller it reads).
add_executable(bench_drawing ${CMAKE_CURRENT_SOURCE_DIR}/bench_drawing.cpp)
target_link_libraries(bench_drawing PRIVATE pv_game benchmark::benchmark)
