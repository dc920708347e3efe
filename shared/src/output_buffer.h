// Collects the dialogue's text and hands it to a byte sink in large pieces:
// when the buffer is full, when asked to, and when it is destroyed.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "byte_stream.h"
#include "printf_format.h"

class OutputBuffer {
public:
  // Told the error number of the first write that fails. If it returns, the
  // rest of the text is dropped.
  using FailureHandler = void (*)(int error);

  // The buffer is written before it is read; zeroing it would only cost time.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  OutputBuffer(ByteSink& sink, FailureHandler onFailure) : sink_(sink), onFailure_(onFailure) {}
  ~OutputBuffer() { Flush(); }

  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void PrintV(const char* format, std::va_list args) ENEMY_PRINTF_FORMAT(2, 0);
  void Append(const char* text);

  // Writes out what is buffered.
  void Flush();

private:
  void PrintThroughVsnprintf(const char* format, std::va_list args) ENEMY_PRINTF_FORMAT(2, 0);
  // Add to the buffer, writing it out whenever it is full.
  void Add(std::string_view text);
  void WriteThrough(std::string_view text);

  ByteSink& sink_;
  FailureHandler onFailure_;
  bool failed_ = false;
  char buffer_[64 * 1024];
  std::size_t size_ = 0;
};
