# The install tree (program, game data, desktop entry, icons, AppStream metadata) and the Debian package.

set(PV_APP_ID "org.pelvoran.Pelvoran" CACHE STRING "Reverse-DNS id of the desktop entry, icons and metadata")
set(PV_HOMEPAGE "https://pelvoran.org" CACHE STRING "Home page named in the AppStream metadata")
set(pv_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(pv_pkg_out "${CMAKE_BINARY_DIR}/packaging")

configure_file("${pv_pkg}/pelvoran.desktop.in" "${pv_pkg_out}/${PV_APP_ID}.desktop" @ONLY)
configure_file("${pv_pkg}/pelvoran.metainfo.xml.in" "${pv_pkg_out}/${PV_APP_ID}.metainfo.xml" @ONLY)

# The PNG icons are made from the one SVG at build time, so the two never drift apart.
add_executable(pv_render_icon "${pv_pkg}/render_icon.cpp")
target_link_libraries(pv_render_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(PV_ICON_SIZES 48 128 256)
set(pv_icon_pngs)
foreach(size ${PV_ICON_SIZES})
  set(png "${pv_pkg_out}/icons/${size}/${PV_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${pv_pkg_out}/icons/${size}"
    COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:pv_render_icon>
            "${pv_pkg}/icon.svg" "${png}" ${size}
    DEPENDS pv_render_icon "${pv_pkg}/icon.svg"
    COMMENT "Rendering the ${size} px icon" VERBATIM)
  list(APPEND pv_icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(pv_icons ALL DEPENDS ${pv_icon_pngs})

install(TARGETS pelvoran RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${PV_INSTALL_DATA_DIR}")
install(FILES "${pv_pkg_out}/${PV_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${pv_pkg_out}/${PV_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${pv_pkg}/icon.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${PV_APP_ID}.svg")

# cpack -G DEB: the library dependencies come from dpkg-shlibdeps on the installed program; the fonts the
# text is drawn with are found at run time, so they are declared by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelvoran)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Pelvoran developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: draw one line to keep the dog safe from the bees")
set(CPACK_PACKAGE_DESCRIPTION "Before a level starts the player draws one line; it becomes a solid body that
falls and settles. Then the bees go for the dog: if the dog is unhurt when the countdown ends, the level is
won.")
set(CPACK_PACKAGE_CONTACT "The Pelvoran developers <pelvoran@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries opened on first use (PV_DEFER_LIBS) are not seen by dpkg-shlibdeps either.
set(pv_deb_depends "fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core")
if(PV_DEFER_LIBS)
  string(APPEND pv_deb_depends ", libsdl2-mixer-2.0-0 (>= 2.6), libcurl4 (>= 7.85)")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${pv_deb_depends}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PV_HOMEPAGE}")
include(CPack)
