# Assembles the data folder Game/ beside the executable: text content is copied from the
# repository, pictures are rendered from our own sources (assets/pictures.txt lists them)
# and fonts are copied from their Debian packages with their licences. The tool redoes only
# what is stale, so running it on every build costs a fraction of a second.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(CONTENT_TOOLS ${CMAKE_SOURCE_DIR}/tools/content)

add_custom_target(game_content ALL
    COMMAND ${Python3_EXECUTABLE} ${CONTENT_TOOLS}/build_content.py
        --source ${CMAKE_SOURCE_DIR} --out ${GAME_DATA_DIR}
        --state ${CMAKE_BINARY_DIR}/content-state.json --jobs 2
    COMMENT "Assembling Game/ (texts, pictures, fonts)"
    VERBATIM)

# Sheets for looking at the art: build/art-sheet.png (every picture) and
# build/play-preview.png (the play screen's pieces put together at every cell size).
add_custom_target(art_sheet
    COMMAND ${Python3_EXECUTABLE} ${CONTENT_TOOLS}/artsheet.py
        --source ${CMAKE_SOURCE_DIR} --game ${GAME_DATA_DIR} --out ${CMAKE_BINARY_DIR}
    COMMENT "Drawing the art sheets"
    VERBATIM)
add_dependencies(art_sheet game_content)
