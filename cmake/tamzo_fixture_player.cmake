# The stand-in player of the tamzo-pack tests and fuzz seeds: a small PE32 program built with
# MinGW that carries the player's real resource script and a .tzlink section. Natively there
# is no player to pack into.
#   tamzo_fixture_player(<target> <dir>)  builds <dir>/tamzo.exe under the ALL target <target>,
#   and sets TAMZO_FIXTURE_PLAYER_EXE to its path; does nothing when MinGW or Python is missing.
find_program(TAMZO_MINGW_CC i686-w64-mingw32-gcc-posix)
find_program(TAMZO_MINGW_WINDRES i686-w64-mingw32-windres)
find_package(Python3 COMPONENTS Interpreter)

function(tamzo_fixture_player target dir)
  set(TAMZO_FIXTURE_PLAYER_EXE "" PARENT_SCOPE)
  if(NOT TAMZO_MINGW_CC OR NOT TAMZO_MINGW_WINDRES OR NOT Python3_FOUND)
    return()
  endif()
  set(player ${dir}/tamzo.exe)
  configure_file(${PROJECT_SOURCE_DIR}/player/resources/version.h.in ${dir}/version.h @ONLY)
  add_custom_command(
    OUTPUT ${player}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/make_icons.py ${dir}
    COMMAND ${TAMZO_MINGW_WINDRES} -I${PROJECT_SOURCE_DIR}/player/resources -I${dir}
            ${PROJECT_SOURCE_DIR}/player/resources/tamzo.rc -O coff -o ${dir}/tamzo_res.o
    COMMAND ${TAMZO_MINGW_CC} -s -mwindows ${PROJECT_SOURCE_DIR}/tests/native/pack/fixture_player.c
            ${dir}/tamzo_res.o -o ${player}
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/pack/fixture_player.c ${PROJECT_SOURCE_DIR}/player/resources/tamzo.rc
            ${PROJECT_SOURCE_DIR}/scripts/make_icons.py
    COMMENT "Building the stand-in player for the tamzo-pack tests")
  add_custom_target(${target} ALL DEPENDS ${player})
  set(TAMZO_FIXTURE_PLAYER_EXE ${player} PARENT_SCOPE)
endfunction()
