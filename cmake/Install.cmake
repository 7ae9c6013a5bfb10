# Installing the game like a desktop game: the program in games/, the data folder in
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

# A game's program goes to games/ (Debian's place for them); it still finds its data in
# ../share/orrendale. Outside /usr (~/.local, /opt/...) games/ is seldom on the PATH,
# so bin/ gets a link to it there.
install(TARGETS orrendale RUNTIME DESTINATION games)
install(CODE "
    if(NOT \"\${CMAKE_INSTALL_PREFIX}\" MATCHES \"/usr$\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        message(STATUS \"Installing: \${CMAKE_INSTALL_PREFIX}/bin/orrendale -> ../games/orrendale\")
        file(CREATE_LINK ../games/orrendale \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/orrendale\" SYMBOLIC)
    endif()
")
# The data folder as the build assembled it (pictures, sounds, font licences). The fonts
# are the files of Debian's font packages: installed as links to them, so the package
# depends on those packages instead of carrying copies.
install(DIRECTORY ${GAME_DATA_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/orrendale
    USE_SOURCE_PERMISSIONS REGEX "gfx/fonts/[^/]*\\.ttf$" EXCLUDE)
# Under /usr (the package) a link is relative, as Debian wants links inside /usr;
# under any other prefix it names the font file itself.
# A changed font line configures again, so a build folder never installs the old links.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/assets/pictures.txt FONT_LINES REGEX "^font ")
set(FONT_PACKAGES)
foreach(line ${FONT_LINES})
    string(REGEX REPLACE "^font +([^ ]+) +[^ ]+ +([^ ]+) +([^ ]+).*$" "\\1;\\2;\\3" fields "${line}")
    list(GET fields 0 fontPath)
    list(GET fields 1 fontFile)
    list(GET fields 2 fontPackage)
    get_filename_component(fontName ${fontPath} NAME)
    # A language's own fonts live in its folder (localized/<code>/gfx/fonts).
    get_filename_component(fontFolder ${fontPath} DIRECTORY)
    set(FONTS_DIR ${CMAKE_INSTALL_DATADIR}/orrendale/Game/${fontFolder})
    install(CODE "
        set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${FONTS_DIR}\")
        file(MAKE_DIRECTORY \"\${dir}\")
        set(target \"${fontFile}\")
        if(\"\${CMAKE_INSTALL_PREFIX}\" MATCHES \"/usr$\")
            file(RELATIVE_PATH target \"/usr/${FONTS_DIR}\" \"${fontFile}\")
        endif()
        message(STATUS \"Installing: \${dir}/${fontName} -> \${target}\")
        file(CREATE_LINK \"\${target}\" \"\${dir}/${fontName}\" SYMBOLIC)
    ")
    list(APPEND FONT_PACKAGES ${fontPackage})
endforeach()
list(REMOVE_DUPLICATES FONT_PACKAGES)
list(JOIN FONT_PACKAGES ", " FONT_DEPENDS)

# What Debian's checker asks of the package: a machine-readable copyright file, a
# changelog and a manual page, the last two compressed as Debian does (gzip -9n).
set(PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${PACKAGING_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/orrendale.6.in ${PACKAGING_DIR}/orrendale.6 @ONLY)
foreach(doc changelog orrendale.6)
    add_custom_command(OUTPUT ${PACKAGING_DIR}/${doc}.gz
        COMMAND sh -c "gzip -9nc '${PACKAGING_DIR}/${doc}' > '${PACKAGING_DIR}/${doc}.gz'"
        DEPENDS ${PACKAGING_DIR}/${doc}
        VERBATIM)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${PACKAGING_DIR}/changelog.gz ${PACKAGING_DIR}/orrendale.6.gz)
install(FILES ${PACKAGING_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PACKAGING_DIR}/orrendale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, ${FONT_DEPENDS}")
# The program without its symbols, as Debian ships programs.
set(CPACK_STRIP_FILES ON)
include(CPack)
