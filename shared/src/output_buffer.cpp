#include "output_buffer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether every conversion in `format` is a "%d" or a "%s", with at most a
// width of up to four digits: the ones the dialogue uses.
bool UsesOnlyCommonConversions(const char* format) {
  for (const char* percent = std::strchr(format, '%'); percent != nullptr;
       percent = std::strchr(percent, '%')) {
    const char* widthStart = ++percent;
    if (*widthStart == '0') {
      return false;  // zero padding
    }
    while (IsDigit(*percent)) {
      ++percent;
    }
    if (percent - widthStart > 4 || (*percent != 'd' && *percent != 's')) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The dialogue's lines are fixed text with at most a "%d", "%2d" or "%s".
// Those are copied and converted here: vsnprintf sets up a string stream on
// every call and costs several times as much for such short lines. Any other
// format goes to vsnprintf.
void OutputBuffer::PrintV(const char* format, std::va_list args) {
  if (!UsesOnlyCommonConversions(format)) {
    PrintThroughVsnprintf(format, args);
    return;
  }
  const char* rest = format;
  while (const char* percent = std::strchr(rest, '%')) {
    Add(std::string_view(rest, static_cast<std::size_t>(percent - rest)));
    const char* conversion = percent + 1;
    std::size_t width = 0;
    for (; IsDigit(*conversion); ++conversion) {
      width = width * 10 + static_cast<std::size_t>(*conversion - '0');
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
      AddSpaces(width - text.size());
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
  }
  if (text.size() > sizeof buffer_) {
    WriteThrough(text.data(), text.size());
    return;
  }
  std::memcpy(buffer_ + size_, text.data(), text.size());
  size_ += text.size();
}

void OutputBuffer::AddSpaces(std::size_t count) {
  // A width has at most four digits, so the spaces fit in an emptied buffer.
  if (count > sizeof buffer_ - size_) {
    Flush();
  }
  std::memset(buffer_ + size_, ' ', count);
  size_ += count;
}

void OutputBuffer::PrintThroughVsnprintf(const char* format, std::va_list args) {
  std::va_list retry;
  va_copy(retry, args);
  const std::size_t room = sizeof buffer_ - size_;
  const int length = std::vsnprintf(buffer_ + size_, room, format, args);
  if (length >= 0) {
    const auto size = static_cast<std::size_t>(length);
    if (size < room) {
      size_ += size;
    } else {
      // vsnprintf needs room for its terminating null as well.
      Flush();
      if (size < sizeof buffer_) {
        size_ = static_cast<std::size_t>(std::vsnprintf(buffer_, sizeof buffer_, format, retry));
      } else {
        std::string text(size + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, retry);
        WriteThrough(text.data(), size);
      }
    }
  }
  va_end(retry);
}

void OutputBuffer::Flush() {
  const std::size_t size = size_;
  size_ = 0;
  WriteThrough(buffer_, size);
}

void OutputBuffer::WriteThrough(const char* data, std::size_t size) {
  if (size == 0 || failed_) {
    return;
  }
  if (const int error = sink_.Write(data, size)) {
    failed_ = true;
    if (onFailure_ != nullptr) {
      onFailure_(error);
    }
  }
}
