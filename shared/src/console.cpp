/*
 * Carries out console.h's free functions by forwarding each to the console in use: a test's
 * replacement when one is set, otherwise one built on first use over standard input and output.
 * Output is buffered and flushed before any read, so a prompt is on screen before the program
 * waits. Clearing goes through the sink, never a command.
 */
#include "console.h"

#include <cstdarg>

#include "console_session.h"
#include "platform.h"

namespace {

Console* g_pReplacement = nullptr;

}  // namespace

// Members are built in declaration order, so output_ exists before source_ takes a reference to
// it, and source_ exists before input_ does.
Console::Console(ByteSource& source, ByteSink& sink, OutputBuffer::FailureHandler onWriteFailure)
    : sink_(sink), output_(sink, onWriteFailure), source_(source, output_), input_(source_) {}

void Console::PrintV(const char* format, std::va_list args) { output_.PrintV(format, args); }

void Console::ClearScreen() {
  if (const char* sequence = sink_.ClearSequence()) {
    output_.Append(sequence);
    return;
  }
  // Flushing first puts the text before the clear on screen before ClearWindow wipes the window.
  output_.Flush();
  sink_.ClearWindow();
}

void Console::ShowRetryNotice(const char* complaint) {
  // The complaint and the request are text, not formats: copied as they are.
  output_.Append(complaint);
  output_.Append("*** 何かキーを入力してください ***\n");
  WaitForKey();
  ClearScreen();
}

std::size_t Console::FlushingSource::Read(char* buffer, std::size_t capacity) {
  output_.Flush();
  return source_.Read(buffer, capacity);
}

Console& ActiveConsole() {
  if (g_pReplacement != nullptr) {
    return *g_pReplacement;
  }
  // The dialogue cannot go on unseen: a failed write ends the program.
  static Console console(platform::StandardInput(), platform::StandardOutput(),
                         platform::ExitOnWriteError);
  return console;
}

Console* ReplaceActiveConsole(Console* console) {
  Console* previous = g_pReplacement;
  g_pReplacement = console;
  return previous;
}

void Printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  ActiveConsole().PrintV(format, args);
  va_end(args);
}

bool ReadNumber(int& target) { return ActiveConsole().ReadNumber(target); }

void WaitForKey() { ActiveConsole().WaitForKey(); }

void ClearScreen(const char* /*command*/) { ActiveConsole().ClearScreen(); }

void ShowRetryNotice(const char* complaint, const char* /*clearCommand*/) {
  ActiveConsole().ShowRetryNotice(complaint);
}
