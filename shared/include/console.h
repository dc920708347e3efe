// The console dialogue that every program of the series speaks: formatted
// output, decimal replies, the key wait, the cleared screen and the notice
// for a refused menu reply.
#pragma once

#include "printf_format.h"

// Writes printf-style formatted text to the console.
void Printf(ENEMY_PRINTF_STRING const char* format, ...) ENEMY_PRINTF_FORMAT(1, 2);

// Reads a decimal number as "%d" does: white space and line ends are skipped,
// a sign is taken even when no digit follows, and the first non-digit stays
// pending. `target` changes only when a digit was read; replies beyond the
// int range are clamped to its limits. Returns false when the input ended
// with nothing but white space before it, true for any reply, a number or not.
bool ReadNumber(int& target);

// Throws away the rest of the line being read, then waits for one key
// (a line at the console). Returns at once at the end of the input.
void WaitForKey();

// Clears the console window. `command` is the command interpreter's name for
// that, as the series has always given it; no interpreter is started.
void ClearScreen(const char* command);

// Tells the user a menu reply was refused, waits for a key and clears the
// screen, ready for the question to be asked again.
void ShowRetryNotice(const char* complaint, const char* clearCommand);
