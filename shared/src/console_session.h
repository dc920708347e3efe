// The console the dialogue talks to: replies read from one byte source and
// the dialogue written to one byte sink, kept in step so that everything
// printed is on screen before the program waits for a reply.
#pragma once

#include <cstdarg>

#include "byte_stream.h"
#include "input_reader.h"
#include "output_buffer.h"
#include "printf_format.h"

class Console {
public:
  // `onWriteFailure` is told the error number of the first failed write;
  // without one the rest of the dialogue is dropped quietly.
  Console(ByteSource& source, ByteSink& sink,
          OutputBuffer::FailureHandler onWriteFailure = nullptr);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The operations of console.h, on this console.
  void PrintV(const char* format, std::va_list args) ENEMY_PRINTF_FORMAT(2, 0);
  bool ReadNumber(int& target) { return input_.ReadNumber(target); }
  void WaitForKey() { input_.WaitForKey(); }
  void ClearScreen();
  void ShowRetryNotice(const char* complaint);

  // Writes out what is buffered. The console does so itself before every
  // read that may block and when it is destroyed.
  void Flush() { output_.Flush(); }

private:
  // Writes out the dialogue before each read from the source, since a read
  // may wait for the user. Replies that are already there cost no write.
  class FlushingSource : public ByteSource {
  public:
    FlushingSource(ByteSource& source, OutputBuffer& output) : source_(source), output_(output) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

  private:
    ByteSource& source_;
    OutputBuffer& output_;
  };

  ByteSink& sink_;
  OutputBuffer output_;
  FlushingSource source_;
  InputReader input_;
};

// The console in use: the process's own standard input and output, or the
// one a test has put in their place.
Console& ActiveConsole();

// Makes `console` the one in use, or the process's own again for nullptr.
// Returns the one it replaces. Tests use it to talk to an in-memory console.
Console* ReplaceActiveConsole(Console* console);
