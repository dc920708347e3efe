// Runs a program on a pseudo-terminal, as a person at a terminal would.
#pragma once

#include <string>
#include <vector>

// Starts `argv` with a new pseudo-terminal as its standard input, output and
// error, types `input` into it, and returns everything the terminal shows
// (the typed text echoed, "\n" shown as "\r\n") once the program has ended.
std::string RunInTerminal(const std::vector<std::string>& argv, const std::string& input,
                          const std::vector<std::string>& environment);
