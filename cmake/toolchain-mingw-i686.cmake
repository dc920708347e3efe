# Cross build for 32-bit Windows consoles with MinGW-w64, as Debian ships it
# (g++-mingw-w64-i686). The programs link the C and C++ run times in, so each
# .exe runs alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ENEMY_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
