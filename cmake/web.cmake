# The web build (scripts/web.sh): emscripten, our libraries from build/web-deps/prefix, the game data and
# fonts packaged into pelvoran.data, and the page in web/.

# The libraries' static CMake packages name their targets "...-static"; the game links the plain names.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# In the browser the data is a packaged folder of the virtual file system.
set(PV_DATA_DIR "/data")
set(PV_TESTS OFF CACHE BOOL "" FORCE)
set(PV_BENCH OFF CACHE BOOL "" FORCE)

# <coroutine> and floating-point <charconv> over emscripten's older libc++ (src/platform/web/include).
include_directories(BEFORE "${CMAKE_SOURCE_DIR}/src/platform/web/include")
# Exceptions as WebAssembly instructions (the game throws and catches; JavaScript-emulated exceptions
# would be slower and larger). No tail calls, which older browsers lack: the timed sequences hand over to
# their scheduler's loop instead (platform/core/sequence.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(PV_WEB_FONTS_DIR "" CACHE PATH "Folder of the subset fonts to package as data/fonts")

# Runs after the whole tree is configured, when the targets exist.
function(pv_web_targets)
  file(WRITE "${CMAKE_BINARY_DIR}/web_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  file(GLOB pv_web_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp")
  add_library(pv_web STATIC ${pv_web_srcs})
  target_include_directories(pv_web PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(pv_app PUBLIC pv_web)

  set_target_properties(pelvoran PROPERTIES SUFFIX ".js")
  # "SHELL:" keeps each option with its value: CMake would fold the repeated --preload-file into one.
  set(data_args "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--exclude-file *.py")
  if(PV_WEB_FONTS_DIR)
    list(APPEND data_args "SHELL:--preload-file ${PV_WEB_FONTS_DIR}@/data/fonts")
  endif()
  target_link_options(pelvoran PRIVATE
    ${data_args}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,callMain]
    # SDL2 built outside emscripten's ports needs these two from the JavaScript library. Their names start
    # with '$', which no escaping carries through CMake, Ninja and the shell alike: they are read from a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
  # The page is ours (web/index.html), next to the program.
  add_custom_command(TARGET pelvoran POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html"
            "$<TARGET_FILE_DIR:pelvoran>/index.html")
endfunction()
cmake_language(DEFER CALL pv_web_targets)
