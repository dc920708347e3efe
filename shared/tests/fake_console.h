// An in-memory console for tests: replies come from a string, and the
// dialogue is collected in another, in the literals' own bytes.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "byte_stream.h"
#include "console_session.h"

// Hands out its bytes in pieces of at most `chunk`, as a pipe may.
class StringSource : public ByteSource {
public:
  explicit StringSource(std::string bytes, std::size_t chunk = std::size_t{64} * 1024)
      : bytes_(std::move(bytes)), chunk_(chunk) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t size = std::min({capacity, chunk_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, size);
    position_ += size;
    ++reads_;
    return size;
  }

  int Reads() const { return reads_; }

private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
  int reads_ = 0;
};

class StringSink : public ByteSink {
public:
  int Write(const char* data, std::size_t size) override {
    text_.append(data, size);
    return 0;
  }

  // A clear shows as the form feed a file or a pipe gets.
  const char* ClearSequence() const override { return "\f"; }

  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

// Puts itself in place of the process's console while it lives.
class FakeConsole {
public:
  explicit FakeConsole(std::string input) : source_(std::move(input)) {
    previous_ = ReplaceActiveConsole(&console_);
  }
  ~FakeConsole() { ReplaceActiveConsole(previous_); }

  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // Everything printed so far.
  const std::string& Output() {
    console_.Flush();
    return sink_.Text();
  }

private:
  StringSource source_;
  StringSink sink_;
  Console console_{source_, sink_};
  Console* previous_ = nullptr;
};
