# Cross build for 64-bit Windows with MinGW-w64 (g++-mingw-w64-x86-64): the
# same programs for machines whose emulator runs only 64-bit Windows code.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ENEMY_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
