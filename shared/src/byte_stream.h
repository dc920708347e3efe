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

  // The bytes that clear the screen when written in line with the dialogue,
  // or nullptr for a window that only ClearWindow can clear.
  virtual const char* ClearSequence() const = 0;

  // Clears a window that has no clear sequence, once everything before the
  // clear has been written.
  virtual void ClearWindow() {}
};
