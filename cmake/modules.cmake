# The module graph: the platform first, the game on top, the app last.
pv_module(pv_core platform/core nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(pv_core PUBLIC PV_DATA_DIR="${PV_DATA_DIR}")
set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/platform/core/paths.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             PV_DATA_FROM_BIN="${PV_DATA_FROM_BIN}")
pv_module(pv_data platform/data pv_core)
pv_module(pv_store platform/store pv_core SQLite::SQLite3)
pv_module(pv_physics platform/physics pv_data box2d::box2d)
pv_module(pv_input platform/input pv_core)
pv_module(pv_render platform/render pv_data pv_input pv_device SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
pv_module(pv_tween platform/tween pv_core)
pv_module(pv_ui platform/ui pv_render pv_tween pv_input pv_rig)
pv_module(pv_rig platform/rig pv_render)
# SDL_mixer and libcurl are opened on their first call, not linked (platform/core/deferred_library.h): their
# headers only, the forwarding calls in audio/mixer_calls.cpp and services/curl_calls.cpp, and the sonames
# those open. Without dlopen (or with PV_DEFER_LIBS off) they are linked as usual.
if(PV_DEFER_LIBS)
  pv_module(pv_audio platform/audio pv_core SDL2::SDL2)
  target_include_directories(pv_audio PRIVATE $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(pv_audio PRIVATE PV_MIXER_SONAME="libSDL2_mixer-2.0.so.0")
  pv_module(pv_platform_services platform/services pv_store pv_render)
  target_include_directories(pv_platform_services PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(pv_platform_services PRIVATE PV_CURL_SONAME="libcurl.so.4")
else()
  pv_module(pv_audio platform/audio pv_core SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  pv_module(pv_platform_services platform/services pv_store pv_render $<$<NOT:$<PLATFORM_ID:Emscripten>>:CURL::libcurl>)
  set_source_files_properties("${CMAKE_SOURCE_DIR}/src/platform/audio/mixer_calls.cpp"
    "${CMAKE_SOURCE_DIR}/src/platform/services/curl_calls.cpp" TARGET_DIRECTORY pv_audio pv_platform_services
    PROPERTIES HEADER_FILE_ONLY ON)
endif()
pv_module(pv_device platform/device pv_core SDL2::SDL2)
add_library(pv_platform INTERFACE)
target_link_libraries(pv_platform INTERFACE pv_core pv_data pv_store pv_physics pv_input pv_render pv_tween pv_ui pv_rig
  pv_audio pv_device pv_platform_services)


# The game itself: its subsystems call each other both ways, so they form one library.
file(GLOB_RECURSE pv_game_srcs CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/level/*.cpp" "${CMAKE_SOURCE_DIR}/src/drawing/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/actors/*.cpp" "${CMAKE_SOURCE_DIR}/src/progress/*.cpp"
  "${CMAKE_SOURCE_DIR}/src/screens/*.cpp" "${CMAKE_SOURCE_DIR}/src/services/*.cpp")
if(pv_game_srcs)
  add_library(pv_game STATIC ${pv_game_srcs})
  if(PV_UNITY)
    pv_unity(pv_game)
  endif()
  target_include_directories(pv_game PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(pv_game PUBLIC pv_platform)
else()
  add_library(pv_game INTERFACE)
  target_link_libraries(pv_game INTERFACE pv_platform)
endif()
pv_module(pv_app app pv_game CLI11::CLI11)

# The JSON, log formatting and standard headers are in almost every file; precompiling them saves much of a
# clean build. They are compiled once, in a target of their own, and every other target reuses that one copy
# (the root list assigns it); the tests share a second one that also holds GoogleTest.
set(PV_PCH_HEADERS <nlohmann/json.hpp> <spdlog/fmt/fmt.h> <string> <string_view> <vector> <memory> <functional>
    <map> <unordered_map> <algorithm> <optional> <cmath> <cstdint> <filesystem>)
add_library(pv_pch OBJECT "${CMAKE_SOURCE_DIR}/cmake/pch.cpp")
target_link_libraries(pv_pch PRIVATE nlohmann_json::nlohmann_json spdlog::spdlog)
target_precompile_headers(pv_pch PRIVATE ${PV_PCH_HEADERS})
