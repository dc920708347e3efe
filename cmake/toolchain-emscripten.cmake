# Build for the web page: WebAssembly through Emscripten, with the toolchain
# file that Emscripten ships beside its compiler, wherever that is installed
# (Debian's emscripten package links /usr/bin/emcc into /usr/share/emscripten;
# an emsdk puts emcc on the PATH in its own tree).
find_program(ENEMY_EMCC emcc REQUIRED)
file(REAL_PATH "${ENEMY_EMCC}" emcc)
get_filename_component(emscripten_root "${emcc}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
