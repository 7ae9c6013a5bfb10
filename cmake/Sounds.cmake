# Renders the sound effects and music tracks from their sources in assets/
# (note data and effect recipes, played by our own synthesiser in tools/synth)
# into Game/sfx/ beside the executable. Each file is its own build step, so
# only sources that changed are rendered again. The list of sounds,
# Game/data/sounds.txt, is copied with the rest of Game/.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OGGENC_PROGRAM oggenc REQUIRED)

set(SYNTH_DIR ${CMAKE_SOURCE_DIR}/tools/synth)
# What each kind of source runs on; a change there renders that kind again.
set(SYNTH_COMMON ${SYNTH_DIR}/render.py ${SYNTH_DIR}/synth/__init__.py ${SYNTH_DIR}/synth/dsp.py
    ${SYNTH_DIR}/synth/instruments.py ${SYNTH_DIR}/synth/output.py ${SYNTH_DIR}/synth/seam.py)
set(SYNTH_FOR_sounds ${SYNTH_COMMON} ${SYNTH_DIR}/synth/fx.py)
set(SYNTH_FOR_music ${SYNTH_COMMON} ${SYNTH_DIR}/synth/song.py ${SYNTH_DIR}/synth/palette.py)
file(GLOB SOUND_EFFECT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sfx/*.py)
file(GLOB MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.py)

set(GAME_SOUND_FILES)
foreach(kind IN ITEMS sounds music)
    if(kind STREQUAL "sounds")
        set(sources ${SOUND_EFFECT_SOURCES})
    else()
        set(sources ${MUSIC_SOURCES})
    endif()
    foreach(source IN LISTS sources)
        get_filename_component(name ${source} NAME_WE)
        set(ogg ${GAME_DATA_DIR}/sfx/${kind}/${name}.ogg)
        add_custom_command(
            OUTPUT ${ogg}
            COMMAND ${Python3_EXECUTABLE} -B ${SYNTH_DIR}/render.py ${source} ${ogg}
            DEPENDS ${source} ${SYNTH_FOR_${kind}}
            COMMENT "Rendering sfx/${kind}/${name}.ogg"
            VERBATIM)
        list(APPEND GAME_SOUND_FILES ${ogg})
    endforeach()
endforeach()

add_custom_target(game_sounds ALL DEPENDS ${GAME_SOUND_FILES})
