#include "output_buffer.h"

#include <cstdio>
#include <cstring>
#include <string>

void OutputBuffer::PrintV(const char* format, std::va_list args) {
  // Most of the dialogue is fixed text. Copying it as it is costs a fraction
  // of a pass through vsnprintf, which sets up a stream for every call.
  if (std::strchr(format, '%') == nullptr) {
    Append(format);
    return;
  }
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
