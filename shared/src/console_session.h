// The console the dialogue talks to: a reply reader and an output buffer
// over one byte source and one byte sink, kept in step so that everything
// printed is on screen before the program waits for a reply.
#pragma once

#include "byte_stream.h"
#include "input_reader.h"
#include "output_buffer.h"

class Console {
public:
  Console(ByteSource& source, ByteSink& sink);
  // Writes out whatever is still buffered.
  ~Console();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  OutputBuffer& Output() { return output_; }
  InputReader& Input() { return input_; }

  void ClearScreen(const char* command);

  // Ends the program with a message if standard output could not be written:
  // the dialogue cannot go on unseen.
  void CheckOutput() const;

private:
  // Writes out the dialogue before each read that may block.
  class FlushingSource : public ByteSource {
  public:
    FlushingSource(ByteSource& source, Console& console) : source_(source), console_(console) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;

  private:
    ByteSource& source_;
    Console& console_;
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
