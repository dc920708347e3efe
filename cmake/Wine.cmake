# Wine for the cross-built Windows tests, set up here and nowhere else.
#
# The build folder gets two launchers: `wine` runs a Windows program and
# `wineserver` the server, both with the build's own prefix
# (build/<preset>/wineprefix) and settings. CTest starts every test program
# through the first one, and people and scripts can use them as they are:
#   build/windows-x64/wine build/windows-x64/programs/enemy_one/enemy_one.exe
#
# With the tests, the test WineServer starts one persistent server and
# Wine's services before any other test runs (the fixture that
# ENEMY_EMULATOR_FIXTURE names). Without
# it each test program would start a server of its own, which takes four
# times as long, and a service started by a test would hold its pipes open
# after it ended.
include_guard(GLOBAL)

# Debian keeps one loader for each processor in /usr/lib/wine, "wine" for
# 32-bit programs and "wine64" for 64-bit ones, and a server for each; a
# 64-bit server serves both. Elsewhere they are on the PATH.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(loader wine)
  set(architecture win32)
else()
  set(loader wine64)
  set(architecture win64)
endif()
find_program(ENEMY_WINE NAMES ${loader} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ENEMY_WINE NAMES ${loader})
find_program(ENEMY_WINESERVER NAMES wineserver64 wineserver32 wineserver PATHS /usr/lib/wine
             NO_DEFAULT_PATH)
find_program(ENEMY_WINESERVER NAMES wineserver)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  return()
elseif(NOT ENEMY_WINE OR NOT ENEMY_WINESERVER)
  message(STATUS "No Wine for ${architecture} programs: tests that run them are not registered")
  return()
endif()

set(prefix ${PROJECT_BINARY_DIR}/wineprefix)
foreach(tool IN ITEMS wine wineserver)
  if(tool STREQUAL wine)
    set(program ${ENEMY_WINE})
  else()
    set(program ${ENEMY_WINESERVER})
  endif()
  # No Mono or Gecko install prompt, no menu entries in the home folder, no
  # debugging chatter, and no window: the programs are console programs.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${tool} @ONLY CONTENT [[#!/bin/sh
# Written by CMake (cmake/Wine.cmake): Wine with this build's prefix.
export WINEPREFIX='@prefix@' WINEARCH=@architecture@ WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX" # a server started first needs the folder; Wine fills it
exec '@program@' "$@"
]])
  file(CHMOD ${PROJECT_BINARY_DIR}/${tool} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                                              GROUP_READ GROUP_EXECUTE
                                                              WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine)

if(NOT BUILD_TESTING)
  return()
endif()
# A server that listing the tests left running lasts only three seconds
# beyond its last program; it makes way for one that stays for ten, which
# needs no stopping. The services get no pipe of CTest's: their output goes
# to wineboot.log.
add_test(NAME WineServer
         COMMAND sh -c [["$1" -k 2>/dev/null; "$1" -w && "$1" -p10 </dev/null >/dev/null 2>&1 &&
"$2" wineboot -i </dev/null >wineboot.log 2>&1 || { cat wineboot.log; exit 1; }]]
                 sh ${PROJECT_BINARY_DIR}/wineserver ${PROJECT_BINARY_DIR}/wine
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(WineServer PROPERTIES FIXTURES_SETUP wine LABELS wine)
set(ENEMY_EMULATOR_FIXTURE wine)
