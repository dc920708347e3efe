#include "output_buffer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsWidth(char c) { return c >= '1' && c <= '9'; }

// Whether every conversion of a format is a "%d" or a "%s" with at most a
// one-digit width, the ones the dialogue uses. `percent` is the format's
// first "%", or nullptr when it has none.
bool UsesOnlyCommonConversions(const char* percent) {
  for (; percent != nullptr; percent = std::strchr(percent, '%')) {
    ++percent;
    if (IsWidth(*percent)) {
      ++percent;
    }
    if (*percent != 'd' && *percent != 's') {
      return false;
    }
  }
  return true;
}

// Enough to pad any value to a one-digit width.
constexpr std::string_view kSpaces = "         ";

}  // namespace

// The dialogue's lines are fixed text with a "%d", "%2d" or "%s" at most.
// Those are copied and converted here: vsnprintf sets up a string stream on
// every call and costs several times as much for such short lines. Any other
// format goes to vsnprintf.
void OutputBuffer::PrintV(const char* format, std::va_list args) {
  const char* percent = std::strchr(format, '%');
  if (!UsesOnlyCommonConversions(percent)) {
    PrintThroughVsnprintf(format, args);
    return;
  }
  const char* rest = format;
  for (; percent != nullptr; percent = std::strchr(rest, '%')) {
    Add(std::string_view(rest, static_cast<std::size_t>(percent - rest)));
    const char* conversion = percent + 1;
    std::size_t width = 0;
    if (IsWidth(*conversion)) {
      width = static_cast<std::size_t>(*conversion++ - '0');
    }
    char digits[16];
    std::string_view text;
    if (*conversion == 'd') {
      const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
      text = std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits));
    } else {
      const char* string = va_arg(args, const char*);
      text = string != nullptr ? string : "(null)";  // as the C libraries print it
    }
    if (width > text.size()) {
      Add(kSpaces.substr(0, width - text.size()));
    }
    Add(text);
    rest = conversion + 1;
  }
  Add(rest);
}

void OutputBuffer::Append(const char* text) { Add(text); }

void OutputBuffer::Add(std::string_view text) {
  if (text.size() > sizeof buffer_ - size_) {
    Flush();
    if (text.size() > sizeof buffer_) {
      WriteThrough(text);  // too long to buffer at all
      return;
    }
  }
  std::memcpy(buffer_ + size_, text.data(), text.size());
  size_ += text.size();
}

// Formats into a string of the length vsnprintf reports, then adds it as any
// other text; no line of the dialogue comes this way.
void OutputBuffer::PrintThroughVsnprintf(const char* format, std::va_list args) {
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  if (length > 0) {
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    Add(text);
  }
  va_end(again);
}

void OutputBuffer::Flush() {
  const std::size_t size = size_;
  size_ = 0;
  WriteThrough(std::string_view(buffer_, size));
}

void OutputBuffer::WriteThrough(std::string_view text) {
  if (text.empty() || failed_) {
    return;
  }
  if (const int error = sink_.Write(text.data(), text.size())) {
    failed_ = true;
    if (onFailure_ != nullptr) {
      onFailure_(error);
    }
  }
}
