# Installing the game like a desktop game: the program in bin/, the data folder in
# share/orrendale/Game (the program looks there when no Game/ lies beside it), the
# licences, a desktop entry, the icon in the hicolor sizes and AppStream metainfo;
# and a Debian package made with CPack.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orrendale)

set(APP_ID net.brackenmoor.Orrendale)
set(ICON_SIZES 16 24 32 48 64 128 256)

# The icon drawn from our own picture at every size of the icon theme.
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
    set(icon ${ICON_DIR}/${size}x${size}/${APP_ID}.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${CMAKE_SOURCE_DIR}/assets/svg/icon.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/assets/svg/icon.svg
        VERBATIM)
    list(APPEND ICON_FILES ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${ICON_FILES})
install(FILES ${CMAKE_SOURCE_DIR}/assets/svg/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${APP_ID}.svg)

install(TARGETS orrendale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folder as the build assembled it (pictures, sounds, fonts with their licences).
install(DIRECTORY ${GAME_DATA_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/orrendale
    USE_SOURCE_PERMISSIONS)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${GAME_DATA_DIR}/gfx/fonts/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts
    FILES_MATCHING PATTERN "*LICENSE*")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME orrendale)
set(CPACK_PACKAGE_VENDOR "The Orrendale developers")
set(CPACK_PACKAGE_CONTACT "The Orrendale developers <orrendale@brackenmoor.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picture-logic puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Uncover hidden pictures from the clue numbers beside every row and above every
column, across four stages of twenty levels, and rebuild a kingdom with the
coins found in play.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brackenmoor.net/orrendale/)
# The libraries the program links, found by dpkg-shlibdeps; OpenGL is opened by SDL
# at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
include(CPack)
