# Installing Tesmira:
#   cmake --install build --prefix P      (DESTDIR works too)
#   cd build && cpack -G DEB              (Linux)
# The build folder itself keeps running as it is, with the manual beside the program and, in
# manual/, its pictures and every game's page. On Linux an installed program finds them in
# P/share/tesmira and keeps its settings in the user's configuration folder when it cannot write
# beside itself, and the desktop's menu entry, icons, metadata, manual page and the Debian package
# come with it. On Windows everything stays in the program's folder P, the settings too unless
# that folder cannot be written.
include(GNUInstallDirs)

if(WIN32)
    set(TESMIRA_BIN_DIR .)
    set(TESMIRA_DATA_DIR .)
    set(TESMIRA_DATA_FROM_PROGRAM .)
else()
    set(TESMIRA_BIN_DIR ${CMAKE_INSTALL_BINDIR})
    set(TESMIRA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tesmira)
    # The program looks for its installed files relative to its own folder, so any prefix works.
    file(RELATIVE_PATH TESMIRA_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_FULL_DATADIR}/tesmira)
endif()
target_compile_definitions(tesmira_shell PRIVATE
    TESMIRA_DATA_FROM_PROGRAM="${TESMIRA_DATA_FROM_PROGRAM}")

# The menu entry's name. The program gives it as its desktop file name (the Wayland app_id), and
# the entry's StartupWMClass names the program's X11 window class, so that docks and task bars
# match the running windows to the entry and its icon.
set(TESMIRA_APP_ID org.example.Tesmira)
target_compile_definitions(tesmira PRIVATE TESMIRA_APP_ID="${TESMIRA_APP_ID}")

# The manual's pictures beside the manual in the build folder, as they are once installed.
file(GLOB TESMIRA_MANUAL_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*.png)
add_custom_target(tesmira_manual_pictures ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:tesmira>/manual
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TESMIRA_MANUAL_PICTURES}
            $<TARGET_FILE_DIR:tesmira>/manual
    VERBATIM)

# The program needs no library of its own, so no search path is built into it.
set_target_properties(tesmira PROPERTIES INSTALL_RPATH "")
install(TARGETS tesmira RUNTIME DESTINATION ${TESMIRA_BIN_DIR})
install(FILES $<TARGET_FILE_DIR:tesmira>/Instrucciones.htm DESTINATION ${TESMIRA_DATA_DIR})
install(FILES ${TESMIRA_MANUAL_PICTURES} ${TESMIRA_HELP_PAGES}
        DESTINATION ${TESMIRA_DATA_DIR}/manual)
if(WIN32)
    return()  # Windows has no menu entries, icon themes, metadata or manual pages to install
endif()

set(TESMIRA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# The launcher's icon as PNGs for the menus that want fixed sizes.
set(TESMIRA_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/launcher/icon.svg)
set(TESMIRA_ICON_PNGS)
foreach(size 48 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${TESMIRA_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
                $<TARGET_FILE:tesmira_render_picture> ${TESMIRA_ICON_SVG} ${size} ${png}
        DEPENDS tesmira_render_picture ${TESMIRA_ICON_SVG}
        VERBATIM)
    list(APPEND TESMIRA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tesmira_icons ALL DEPENDS ${TESMIRA_ICON_PNGS})

# The AppStream metadata lists the manual's pictures as its screenshots.
set(TESMIRA_SCREENSHOTS "")
set(screenshotType " type=\"default\"")
foreach(picture ${TESMIRA_MANUAL_PICTURES})
    get_filename_component(game ${picture} NAME_WE)
    string(SUBSTRING ${game} 0 1 initial)
    string(SUBSTRING ${game} 1 -1 rest)
    string(TOUPPER ${initial} initial)
    string(APPEND TESMIRA_SCREENSHOTS
        "    <screenshot${screenshotType}>\n"
        "      <caption>${initial}${rest}</caption>\n"
        "      <image>https://example.org/tesmira/manual/${game}.png</image>\n"
        "    </screenshot>\n")
    set(screenshotType "")
endforeach()
configure_file(${TESMIRA_PACKAGING}/${TESMIRA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${TESMIRA_APP_ID}.metainfo.xml @ONLY)

install(FILES ${TESMIRA_PACKAGING}/${TESMIRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESMIRA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TESMIRA_APP_ID}.svg)
install(FILES ${CMAKE_BINARY_DIR}/${TESMIRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages are kept compressed.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/tesmira.6.gz
    COMMAND gzip -9 -n -c ${TESMIRA_PACKAGING}/tesmira.6 > ${CMAKE_BINARY_DIR}/tesmira.6.gz
    DEPENDS ${TESMIRA_PACKAGING}/tesmira.6)
add_custom_target(tesmira_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/tesmira.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/tesmira.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Debian wants the copyright beside every package's documentation, uncompressed.
install(FILES ${TESMIRA_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tesmira)

# The Debian package: its dependencies are read from the libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tesmira)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tesmira)
set(CPACK_PACKAGE_CONTACT "Tesmira <info@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ocho juegos de lógica en una sola colección")
set(CPACK_PACKAGE_DESCRIPTION "Tesmira reúne ocho juegos de lógica con un lanzador: Fosko, \
Celvatine, Pilune, Dova, Sirelo, Ardix, Uvo y Nerla. Cada partida es un puzzle nuevo hecho al azar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-utils opens the manual: without it "Ayuda" does nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/tesmira)
include(CPack)
