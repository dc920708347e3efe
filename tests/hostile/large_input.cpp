/*
 * Builds hostile inputs: Repeat concatenates copies of a unit, and BinaryLine collects every byte
 * value a "%d" read neither skips nor reads.
 */
#include "large_input.h"

std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) {
    text += unit;
  }
  return text;
}

std::string BinaryLine() {
  std::string line;
  for (int byte = 0; byte < 256; ++byte) {
    const bool digit = byte >= '0' && byte <= '9';
    // Bytes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return, which a "%d"
    // read skips as white space.
    const bool space = byte == ' ' || (byte >= '\t' && byte <= '\r');
    if (!digit && !space && byte != '+' && byte != '-') {
      line += static_cast<char>(byte);
    }
  }
  return line + "\n";
}
