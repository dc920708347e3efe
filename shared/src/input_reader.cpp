#include "input_reader.h"

#include <climits>
#include <cstdint>

namespace {

bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int InputReader::Peek() {
  if (position_ == end_) {
    if (atEnd_) {
      return kEnd;
    }
    end_ = source_.Read(buffer_, sizeof buffer_);
    position_ = 0;
    if (end_ == 0) {
      atEnd_ = true;
      return kEnd;
    }
  }
  lineTaken_ = true;
  return static_cast<unsigned char>(buffer_[position_]);
}

void InputReader::Advance() {
  if (buffer_[position_++] == '\n') {
    lineTaken_ = false;
  }
  ++consumed_;
}

bool InputReader::ReadNumber(int& target) {
  int c = Peek();
  while (IsSpace(c)) {
    Advance();
    c = Peek();
  }
  if (c == kEnd) {
    return false;
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    Advance();
    c = Peek();
  }
  if (!IsDigit(c)) {
    return true;  // not a number, even a sign at the very end of the input
  }
  // The magnitude stops growing at the limit, so any run of digits is read
  // in constant memory and clamps instead of wrapping around.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
  std::int64_t magnitude = 0;
  do {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) {
      magnitude = limit;
    }
    Advance();
    c = Peek();
  } while (IsDigit(c));
  target = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

void InputReader::WaitForKey() {
  if (lineTaken_) {
    for (int c = Peek(); c != kEnd; c = Peek()) {
      Advance();
      if (c == '\n') {
        break;
      }
    }
  }
  atEnd_ = false;
  if (Peek() != kEnd) {
    Advance();
  }
}
