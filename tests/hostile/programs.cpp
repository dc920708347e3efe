#include "programs.h"

#include <cerrno>
#include <map>
#include <stdexcept>

#include <iconv.h>

#include "process.h"

namespace {

// `text` in another encoding; a byte that does not convert is kept as it is.
std::string Convert(const char* to, const char* from, std::string text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
  }
  std::string result;
  char* in = text.data();
  std::size_t inLeft = text.size();
  while (inLeft != 0) {
    char buffer[4096];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    if (status == static_cast<std::size_t>(-1) && errno != E2BIG) {
      result += *in++;
      --inLeft;
    }
  }
  iconv_close(converter);
  return result;
}

}  // namespace

std::vector<std::string> Command(const std::string& program) {
  static const std::map<std::string, std::string> kBuilt = {
      {"enemy_one", ENEMY_PATH_enemy_one},       {"enemy_human", ENEMY_PATH_enemy_human},
      {"enemy_pair", ENEMY_PATH_enemy_pair},     {"enemy_array", ENEMY_PATH_enemy_array},
      {"enemy_roster", ENEMY_PATH_enemy_roster}, {"enemy_registry", ENEMY_PATH_enemy_registry},
  };
  const auto built = kBuilt.find(program);
  if (built == kBuilt.end()) {
    throw std::invalid_argument("no such program: " + program);
  }
  return ProgramCommand(program, built->second);
}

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
    const bool space = byte == ' ' || (byte >= '\t' && byte <= '\r');
    if (!digit && !space && byte != '+' && byte != '-') {
      line += static_cast<char>(byte);
    }
  }
  return line + "\n";
}

std::string ToCodePage932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string FromCodePage932(const std::string& bytes) { return Convert("UTF-8", "CP932", bytes); }
