// Inputs of many megabytes for the hostile tests.
#pragma once

#include <cstddef>
#include <string>

// `unit` written `count` times.
std::string Repeat(const std::string& unit, std::size_t count);

// Every byte value that "%d" neither skips nor reads, NUL first: the line
// holds no digit, sign, white space or line end, and is not valid UTF-8.
std::string BinaryLine();
