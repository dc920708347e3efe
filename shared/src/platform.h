// Everything that differs between operating systems. Nothing outside the
// console code sees these.
#pragma once

#include "byte_stream.h"

namespace platform {

// The encoding the compiler stored the dialogue's literals in, as the build
// names it: code page 932 ("CP932"), or "UTF-8" from a compiler that could
// not convert them.
constexpr const char* kTextCharset = ENEMY_TEXT_CHARSET;

// How the dialogue clears the screen: a terminal's escape sequences (home,
// erase the screen and its scrollback), and a form feed where the output is
// a file or a pipe, which a reader of the dialogue sees as a page break.
constexpr const char* kTerminalClear = "\x1b[H\x1b[2J\x1b[3J";
constexpr const char* kPageBreak = "\f";

// The process's standard input, read as raw bytes.
ByteSource& StandardInput();

// The process's standard output. A terminal gets the dialogue in the
// encoding its locale reads; a file or a pipe gets code page 932 bytes.
ByteSink& StandardOutput();

// Reports on standard error that standard output failed with `error` and
// ends the program with a failure status.
[[noreturn]] void ExitOnWriteError(int error);

}  // namespace platform
