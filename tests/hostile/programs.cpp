/*
 * Maps the six program names to their built paths for Command, and provides Repeat and BinaryLine
 * for building inputs of many megabytes.
 */
#include "programs.h"

#include <map>
#include <stdexcept>

#include "process.h"

std::vector<std::string> Command(const std::string& program) {
  // Built on the first call and shared by later ones, with one path per program taken from its
  // ENEMY_PATH_ name.
  static const std::map<std::string, std::string> kBuilt = {
      {"enemy_one", ENEMY_PATH_enemy_one},       {"enemy_human", ENEMY_PATH_enemy_human},
      {"enemy_pair", ENEMY_PATH_enemy_pair},     {"enemy_array", ENEMY_PATH_enemy_array},
      {"enemy_roster", ENEMY_PATH_enemy_roster}, {"enemy_registry", ENEMY_PATH_enemy_registry},
  };
  const auto built = kBuilt.find(program);
  if (built == kBuilt.end()) {
    // An unknown name throws std::invalid_argument naming it, so no command is ever built for it.
    throw std::invalid_argument("no such program: " + program);
  }
  return ProgramCommand(built->second);
}

std::string Repeat(const std::string& unit, std::size_t count) {
  std::string text;
  // Reserving up front allocates once: a million three-byte refusals take 3,000,000 bytes in a
  // single reservation.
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
    // As in a "%d" read, bytes 9 to 13 count as white space, so the line ends only at the "\n"
    // appended after the loop.
    const bool space = byte == ' ' || (byte >= '\t' && byte <= '\r');
    if (!digit && !space && byte != '+' && byte != '-') {
      line += static_cast<char>(byte);
    }
  }
  return line + "\n";
}
