// Standard input and output under WASI (WebAssembly built for wasm32-wasi),
// as the web page's own compiler builds the programs. Whatever runs the
// program connects descriptors 0 and 1: in the page, its terminal, or the
// rows of a check. The dialogue goes out in the bytes the compiler stored
// it in (UTF-8 from clang); the screen is cleared as a terminal is where
// the runtime says descriptor 1 is one, and with a form feed where it is
// not, as on POSIX systems.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "descriptors.h"
#include "platform.h"

namespace {

class StdinSource : public ByteSource {
public:
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return descriptors::Read(STDIN_FILENO, buffer, capacity);
  }
};

class StdoutSink : public ByteSink {
public:
  int Write(const char* data, std::size_t size) override {
    return descriptors::WriteAll(STDOUT_FILENO, data, size);
  }

  const char* ClearSequence() const override {
    return terminal_ ? platform::kTerminalClear : platform::kPageBreak;
  }

private:
  const bool terminal_ = isatty(STDOUT_FILENO) != 0;
};

}  // namespace

namespace platform {

ByteSource& StandardInput() {
  static StdinSource source;
  return source;
}

ByteSink& StandardOutput() {
  static StdoutSink sink;
  return sink;
}

void ExitOnWriteError(int error) {
  std::fprintf(stderr, "cannot write to standard output: %s\n", std::strerror(error));
  std::_Exit(EXIT_FAILURE);
}

}  // namespace platform
