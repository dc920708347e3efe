#include "console.h"

#include <cstdarg>

#include "console_session.h"
#include "platform.h"

namespace {

Console* g_pReplacement = nullptr;

}  // namespace

Console::Console(ByteSource& source, ByteSink& sink)
    : sink_(sink), output_(sink), source_(source, *this), input_(source_) {}

Console::~Console() {
  output_.Flush();
  CheckOutput();
}

void Console::ClearScreen(const char* command) {
  if (const char* sequence = sink_.ClearSequence()) {
    output_.Append(sequence);
    return;
  }
  output_.Flush();
  CheckOutput();
  platform::RunCommand(command);
}

void Console::CheckOutput() const {
  if (output_.Error() != 0) {
    platform::ExitOnWriteError(output_.Error());
  }
}

std::size_t Console::FlushingSource::Read(char* buffer, std::size_t capacity) {
  console_.Output().Flush();
  console_.CheckOutput();
  return source_.Read(buffer, capacity);
}

Console& ActiveConsole() {
  if (g_pReplacement != nullptr) {
    return *g_pReplacement;
  }
  static Console console(platform::StandardInput(), platform::StandardOutput());
  return console;
}

Console* ReplaceActiveConsole(Console* console) {
  Console* previous = g_pReplacement;
  g_pReplacement = console;
  return previous;
}

void Printf(const char* format, ...) {
  Console& console = ActiveConsole();
  std::va_list args;
  va_start(args, format);
  console.Output().PrintV(format, args);
  va_end(args);
  console.CheckOutput();
}

bool ReadNumber(int& target) { return ActiveConsole().Input().ReadNumber(target); }

void WaitForKey() { ActiveConsole().Input().WaitForKey(); }

void ClearScreen(const char* command) { ActiveConsole().ClearScreen(command); }

void ShowRetryNotice(const char* complaint, const char* clearCommand) {
  // The complaint is text, not a format: it is copied, not formatted.
  Console& console = ActiveConsole();
  console.Output().Append(complaint);
  console.CheckOutput();
  Printf("*** 何かキーを入力してください ***\n");
  WaitForKey();
  ClearScreen(clearCommand);
}
