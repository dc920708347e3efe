// Standard input and output as file descriptors, read and written whole,
// for the platforms that have them: POSIX systems and WASI.
#pragma once

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace descriptors {

// Fills `buffer` with up to `capacity` bytes from `descriptor`, waiting
// until at least one is there. Returns 0 at the end of the input, and where
// the input cannot be read, which ends it alike.
inline std::size_t Read(int descriptor, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(descriptor, buffer, capacity);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      return 0;
    }
  }
}

// Writes all `size` bytes to `descriptor`. Returns 0, or the error number
// of the failure.
inline int WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace descriptors
