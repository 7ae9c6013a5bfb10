# Compiles the level pictures under assets/levels/ (stage-S/level-L.txt) into the
# level files the game reads, Game/data/levels/stage-S/level-L.rql, with levelc.
# The colours of a picture are checked against the colour table in the repository.
set(LEVEL_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/levels)
set(LEVEL_COLOUR_TABLE ${CMAKE_SOURCE_DIR}/Game/data/rgbs.txt)

file(GLOB LEVEL_PICTURES CONFIGURE_DEPENDS ${LEVEL_SOURCE_DIR}/stage-*/level-*.txt)
set(LEVEL_FILES)
foreach(picture IN LISTS LEVEL_PICTURES)
    file(RELATIVE_PATH relative ${LEVEL_SOURCE_DIR} ${picture})
    string(REGEX REPLACE "\\.txt$" ".rql" relative ${relative})
    set(level ${GAME_DATA_DIR}/data/levels/${relative})
    add_custom_command(OUTPUT ${level}
        COMMAND levelc --colors ${LEVEL_COLOUR_TABLE} -o ${level} ${picture}
        DEPENDS levelc ${picture} ${LEVEL_COLOUR_TABLE}
        COMMENT "Compiling level ${relative}"
        VERBATIM)
    list(APPEND LEVEL_FILES ${level})
endforeach()

add_custom_target(game_levels ALL DEPENDS ${LEVEL_FILES})
