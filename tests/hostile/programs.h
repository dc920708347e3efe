// The six programs as the hostile tests start them, and helpers for inputs
// of many megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The command line that starts `program`, one of the six.
std::vector<std::string> Command(const std::string& program);

// `unit` written `count` times.
std::string Repeat(const std::string& unit, std::size_t count);

// Every byte value that "%d" neither skips nor reads, NUL first: the line
// holds no digit, sign, white space or line end, and is not valid UTF-8.
std::string BinaryLine();
