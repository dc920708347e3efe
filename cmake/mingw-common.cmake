# The part of the MinGW-w64 toolchain files that does not depend on the
# target processor; ENEMY_MINGW_TRIPLET names the compiler's prefix. The
# tests run under Wine, which cmake/Wine.cmake sets up.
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
