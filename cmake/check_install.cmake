# Installs the build into a scratch prefix and checks the tree a packager gets: every file in its place, the
# icons at their sizes, and a program that finds its data from its own location when started from "/".
# Run as: cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DFIXTURES=... -P check_install.cmake
foreach(var BUILD_DIR PREFIX APP_ID FIXTURES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check_install: cmake --install failed (${rc})")
endif()

set(share "${PREFIX}/share")
foreach(f "bin/pelvoran" "share/pelvoran/scenes/LoadingScene.json" "share/applications/${APP_ID}.desktop"
          "share/metainfo/${APP_ID}.metainfo.xml" "share/icons/hicolor/scalable/apps/${APP_ID}.svg")
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "check_install: ${f} is not installed")
  endif()
endforeach()

# A PNG's width and height are the two big-endian words after its 16-byte signature and chunk header.
foreach(size 48 128 256)
  set(png "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "check_install: the ${size} px icon is not installed")
  endif()
  file(READ "${png}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 dims)
  string(SUBSTRING "${dims}" 0 8 wHex)
  string(SUBSTRING "${dims}" 8 8 hHex)
  math(EXPR width "0x${wHex}")
  math(EXPR height "0x${hHex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "check_install: ${png} is not a ${size}x${size} PNG (${width}x${height})")
  endif()
endforeach()

# Started from "/", the program must find the installed data, not the source tree it was built from.
set(profile "${PREFIX}/.profile")
execute_process(COMMAND "${PREFIX}/bin/pelvoran" --headless --max-seconds 2 --profile "${profile}"
                WORKING_DIRECTORY / RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REAL_PATH "${share}/pelvoran" installedData)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check_install: the installed program failed (${rc}):\n${err}")
endif()
string(FIND "${err}" "game data: ${installedData}\n" usedInstalled)
if(usedInstalled EQUAL -1 OR NOT out MATCHES "\"kind\":\"scene_loaded\"")
  message(FATAL_ERROR "check_install: the installed program did not run from ${installedData}:\n${err}\n${out}")
endif()

# --data still wins over the installed data: the empty scene exists only in the test fixtures.
execute_process(COMMAND "${PREFIX}/bin/pelvoran" --headless --max-seconds 1 --profile "${profile}" --data
                        "${FIXTURES}" --scene Empty
                WORKING_DIRECTORY / RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"name\":\"Empty\"")
  message(FATAL_ERROR "check_install: --data was not followed (${rc}):\n${err}\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "check_install: the install tree is complete and runs from /")
