// The conversions through Windows' own tables for code page 932 and UTF-8,
// one character at a time, so that a byte that does not convert shows as a
// hex escape, as the iconv version shows it.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "code_page_932.h"

namespace {

constexpr UINT kCodePage932 = 932;

// How many bytes the character starting with `lead` takes: one or two in
// code page 932, one to four in UTF-8. A byte that starts no character
// counts as one, and fails to convert.
std::size_t CharacterLength(UINT codePage, unsigned char lead) {
  if (codePage == kCodePage932) {
    return IsDBCSLeadByteEx(kCodePage932, lead) != 0 ? 2 : 1;
  }
  return lead >= 0xF0 && lead <= 0xF7   ? 4
         : lead >= 0xE0 && lead <= 0xEF ? 3
         : lead >= 0xC0 && lead <= 0xDF ? 2
                                        : 1;
}

// The one character in `size` bytes of `from` in the encoding `to`, or an
// empty string when the bytes are no character of `from` or it has none in
// `to`.
std::string ConvertCharacter(UINT to, UINT from, const char* bytes, std::size_t size) {
  wchar_t wide[2];
  const int units =
      MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), wide, 2);
  if (units <= 0) {
    return {};
  }
  char converted[4];
  BOOL defaulted = FALSE;
  // Code page 932 would stand in a look-alike or "?" for what it lacks; UTF-8
  // lacks nothing and takes no such flags.
  const int length = to == CP_UTF8
                         ? WideCharToMultiByte(to, 0, wide, units, converted, 4, nullptr, nullptr)
                         : WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, wide, units, converted, 4,
                                               nullptr, &defaulted);
  if (length <= 0 || defaulted != FALSE) {
    return {};
  }
  return std::string(converted, static_cast<std::size_t>(length));
}

std::string Convert(UINT to, UINT from, const std::string& text) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = std::min(CharacterLength(from, lead), text.size() - at);
    const std::string character = ConvertCharacter(to, from, text.data() + at, size);
    if (character.empty()) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "<%02X>", lead);
      result += escape;
      ++at;
    } else {
      result += character;
      at += size;
    }
  }
  return result;
}

}  // namespace

std::string ToCodePage932(const std::string& utf8) { return Convert(kCodePage932, CP_UTF8, utf8); }

std::string FromCodePage932(const std::string& bytes) {
  return Convert(CP_UTF8, kCodePage932, bytes);
}
