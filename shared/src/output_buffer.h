// Collects the dialogue's text and hands it to a byte sink in large pieces:
// when the buffer is full, before the program waits for a reply, at exit.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "byte_stream.h"
#include "console.h"

class OutputBuffer {
public:
  explicit OutputBuffer(ByteSink& sink) : sink_(sink) {}

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void PrintV(const char* format, std::va_list args) ENEMY_PRINTF_FORMAT(2, 0);
  void Append(const char* text);

  // Writes out what is buffered. Once a write has failed, further output is
  // dropped and Error() tells why.
  void Flush();

  // 0, or the error number of the first failed write.
  int Error() const { return error_; }

private:
  void PrintThroughVsnprintf(const char* format, std::va_list args) ENEMY_PRINTF_FORMAT(2, 0);
  // Add to the buffer, writing it out whenever it is full.
  void Add(std::string_view text);
  void AddSpaces(std::size_t count);
  void WriteThrough(const char* data, std::size_t size);

  ByteSink& sink_;
  char buffer_[64 * 1024];
  std::size_t size_ = 0;
  int error_ = 0;
};
