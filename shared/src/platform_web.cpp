// Standard input and output in a web page (WebAssembly built by Emscripten).
// The page's terminal is both ends: a read waits for the line the user
// types there, and the dialogue's bytes go to it as they are, with the name
// of their encoding, for the page to decode. There is no process and no file.
#include <cstddef>
#include <cstdlib>

#include <emscripten.h>

#include "platform.h"

namespace {

// Each call below hands over to the page's own functions on the module
// object (see web/src/program_runner.js).

// Tells the page which encoding the dialogue's bytes are in.
EM_JS(void, enemy_open_output, (const char* charset),
      { Module["enemyOpenOutput"](UTF8ToString(charset)); });

// Hands `size` bytes of the dialogue to the page, which takes every byte.
EM_JS(void, enemy_write, (const char* data, std::size_t size),
      { Module["enemyWrite"](HEAPU8.subarray(data, data + size)); });

// Waits for the page's next bytes of input, at most `capacity` of them;
// none at the end of the input.
EM_ASYNC_JS(std::size_t, enemy_read, (char* buffer, std::size_t capacity), {
  const bytes = await Module["enemyRead"](capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

class PageSource : public ByteSource {
public:
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return enemy_read(buffer, capacity);
  }
};

class PageSink : public ByteSink {
public:
  PageSink() { enemy_open_output(platform::kTextCharset); }

  int Write(const char* data, std::size_t size) override {
    enemy_write(data, size);
    return 0;
  }

  // The page's terminal is cleared as the POSIX terminals are.
  const char* ClearSequence() const override { return platform::kTerminalClear; }
};

}  // namespace

namespace platform {

ByteSource& StandardInput() {
  static PageSource source;
  return source;
}

ByteSink& StandardOutput() {
  static PageSink sink;
  return sink;
}

// The page takes every byte, so no write fails. Were one to fail, the
// program would end with a failure status as elsewhere; the page, which has
// no standard error, says that the program ended.
void ExitOnWriteError(int /*error*/) { std::_Exit(EXIT_FAILURE); }

}  // namespace platform
