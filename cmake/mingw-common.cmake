# The part of the MinGW-w64 toolchain files that does not depend on the
# target processor; ENEMY_MINGW_TRIPLET names the compiler's prefix and
# ENEMY_WINE_LOADER the Wine loader that runs its programs.
#
# Debian installs each compiler in a win32-threads and a posix-threads
# variant. The programs start no threads, so either builds them; GoogleTest
# needs std::mutex, which only the posix-threads one has, so that one is
# taken when it is there.
find_program(ENEMY_MINGW_CXX NAMES ${ENEMY_MINGW_TRIPLET}-g++-posix ${ENEMY_MINGW_TRIPLET}-g++-win32
                                   ${ENEMY_MINGW_TRIPLET}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${ENEMY_MINGW_CXX})
# GoogleTest's project enables C as well.
find_program(ENEMY_MINGW_CC NAMES ${ENEMY_MINGW_TRIPLET}-gcc-posix ${ENEMY_MINGW_TRIPLET}-gcc-win32
                                  ${ENEMY_MINGW_TRIPLET}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${ENEMY_MINGW_CC})
find_program(CMAKE_RC_COMPILER NAMES ${ENEMY_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ENEMY_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++-6.dll, libgcc_s_dw2-1.dll or libwinpthread-1.dll beside the
# programs: a console program is copied and started on its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Cross-built tests run under Wine: CTest starts each test program through
# it. Debian keeps one loader for each processor in /usr/lib/wine, "wine"
# for 32-bit programs and "wine64" for 64-bit ones; elsewhere they are on
# the PATH.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ENEMY_WINE NAMES ${ENEMY_WINE_LOADER} PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(ENEMY_WINE NAMES ${ENEMY_WINE_LOADER})
  if(ENEMY_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ENEMY_WINE})
  endif()
endif()
