// The two ends of the console: where replies come from and where the
// dialogue goes. The real ones belong to the platform; tests use strings.
#pragma once

#include <cstddef>

class ByteSource {
public:
  virtual ~ByteSource() = default;

  // Fills `buffer` with up to `capacity` bytes, blocking until at least one
  // is there. Returns 0 at the end of the input.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;

  // Writes all `size` bytes. Returns 0, or the error number of the failure.
  virtual int Write(const char* data, std::size_t size) = 0;

  // The bytes that clear the screen when written, or nullptr when the
  // command interpreter has to be asked instead. A file or a pipe gets the
  // form feed that a redirected "cls" writes, so a transcript shows it.
  virtual const char* ClearSequence() const { return "\f"; }
};
