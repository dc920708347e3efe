#include "output_buffer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void OutputBuffer::PrintV(const char* format, std::va_list args) {
  std::va_list retry;
  va_copy(retry, args);
  if (!PrintDirectly(format, args)) {
    PrintThroughVsnprintf(format, retry);
  }
  va_end(retry);
}

// The dialogue's lines are fixed text with at most a "%d", "%2d" or "%s".
// They are put straight into the buffer: vsnprintf sets up a string stream
// on every call and costs several times as much for such short lines.
// Any other conversion or flag, and a line that does not fit, is left to
// vsnprintf: then nothing has been added and the result is false.
bool OutputBuffer::PrintDirectly(const char* format, std::va_list args) {
  const std::size_t start = size_;
  const char* rest = format;
  for (;;) {
    const char* percent = std::strchr(rest, '%');
    if (percent == nullptr) {
      if (Put(rest)) {
        return true;
      }
      break;
    }
    if (!Put(std::string_view(rest, static_cast<std::size_t>(percent - rest)))) {
      break;
    }
    rest = percent + 1;
    std::size_t width = 0;
    if (*rest == '0') {
      break;  // zero padding
    }
    while (IsDigit(*rest) && width <= sizeof buffer_) {
      width = width * 10 + static_cast<std::size_t>(*rest++ - '0');
    }
    char digits[16];
    std::string_view text;
    if (*rest == 'd') {
      const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, va_arg(args, int)).ptr;
      text = std::string_view(digits, static_cast<std::size_t>(digitsEnd - digits));
    } else if (*rest == 's') {
      const char* string = va_arg(args, const char*);
      if (string == nullptr) {
        break;
      }
      text = string;
    } else {
      break;
    }
    ++rest;
    if (width > text.size() && !PutSpaces(width - text.size())) {
      break;
    }
    if (!Put(text)) {
      break;
    }
  }
  size_ = start;
  return false;
}

bool OutputBuffer::Put(std::string_view text) {
  if (text.size() > sizeof buffer_ - size_) {
    return false;
  }
  std::memcpy(buffer_ + size_, text.data(), text.size());
  size_ += text.size();
  return true;
}

bool OutputBuffer::PutSpaces(std::size_t count) {
  if (count > sizeof buffer_ - size_) {
    return false;
  }
  std::memset(buffer_ + size_, ' ', count);
  size_ += count;
  return true;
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

void OutputBuffer::Append(const char* text) {
  const std::size_t size = std::strlen(text);
  if (size > sizeof buffer_ - size_) {
    Flush();
  }
  if (size > sizeof buffer_) {
    WriteThrough(text, size);
    return;
  }
  std::memcpy(buffer_ + size_, text, size);
  size_ += size;
}

void OutputBuffer::Flush() {
  const std::size_t size = size_;
  size_ = 0;
  WriteThrough(buffer_, size);
}

void OutputBuffer::WriteThrough(const char* data, std::size_t size) {
  if (size != 0 && error_ == 0) {
    error_ = sink_.Write(data, size);
  }
}
