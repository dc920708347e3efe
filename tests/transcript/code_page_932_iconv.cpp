// The conversions through iconv, which shows where a byte does not convert.
#include "code_page_932.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <iconv.h>

namespace {

// Converts `text` from `from` to `to` in pieces of up to 4096 output bytes, appending each piece,
// and escapes any byte that fails to convert before going on after it.
std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
  }
  std::string result;
  // iconv moves its input pointer forward, so it works on a copy rather than on the const
  // argument.
  std::string source = text;
  char* in = source.data();
  std::size_t inLeft = source.size();
  while (inLeft != 0) {
    char buffer[4096];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only means the buffer filled, and the loop goes round with a fresh one; any other
    // failure stops at the byte that cannot be converted.
    if (status == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Shows a byte that does not convert as a hex escape.
      char escape[8];
      // A dialogue cut after the lead byte 0x82 ends in "<82>".
      std::snprintf(escape, sizeof escape, "<%02X>", static_cast<unsigned char>(*in));
      result += escape;
      ++in;
      --inLeft;
    }
  }
  iconv_close(converter);
  return result;
}

}  // namespace

std::string ToCodePage932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string FromCodePage932(const std::string& bytes) { return Convert("UTF-8", "CP932", bytes); }
