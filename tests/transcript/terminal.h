// Runs a program on a pseudo-terminal, as a person at a terminal would.
#pragma once

#include <string>
#include <vector>

// How the terminal takes what is typed before the program sets it up.
enum class TypedInput {
  // Line by line, echoed, with Enter ("\r") read as "\n": a new terminal.
  Cooked,
  // Byte for byte and not echoed, for a program that puts the terminal in
  // raw mode itself but may do so only after the test has typed its input.
  Raw,
};

// The size of the terminal, as the programs and Screen see it.
constexpr int kTerminalRows = 25;
constexpr int kTerminalColumns = 80;

// Starts `argv` with a new pseudo-terminal as its standard input, output and
// error, types `input` into it, and returns everything the terminal shows
// (the typed text echoed, "\n" shown as "\r\n") once the program has ended.
std::string RunInTerminal(const std::vector<std::string>& argv, const std::string& input,
                          const std::vector<std::string>& environment,
                          TypedInput typed = TypedInput::Cooked);
