// Reads replies from a byte source the way a console's line input delivers
// them, whether the bytes come from a keyboard, a pipe or a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_stream.h"

class InputReader {
public:
  // The buffer is filled before it is read; zeroing it would only cost time.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  explicit InputReader(ByteSource& source) : source_(source) {}

  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // Reads a decimal number as "%d" does; see ReadNumber in console.h.
  // Returns false only when the input ended before anything but white space.
  bool ReadNumber(int& target);

  // Discards the rest of the current line, forgets an earlier end of input,
  // then consumes one character if there is one.
  void WaitForKey();

  // How many bytes have been consumed so far.
  std::uint64_t Consumed() const { return consumed_; }

private:
  static constexpr int kEnd = -1;

  int Peek();
  void Advance();

  ByteSource& source_;
  char buffer_[64 * 1024];
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::uint64_t consumed_ = 0;
  // Set once a read meets the end of the input; only the key wait clears it.
  bool atEnd_ = false;
  // Whether a read has already taken in the line whose bytes come next, as a
  // console does when the reader asks it for a character of a new line.
  bool lineTaken_ = false;
};
