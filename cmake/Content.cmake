# Assembles the data folder Game/ beside the executable: text content is copied
# from the repository, pictures are rendered from our own sources.
add_custom_target(game_content ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DATA_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/Game ${GAME_DATA_DIR}
    COMMENT "Assembling Game/")
