// Runs a child process with CreateProcess. One thread writes its standard
// input and two more drain its output and error, so a program that stops
// reading, or fills one stream while the harness waits on the other, cannot
// stall the harness; the calling thread waits for the program's end, for at
// most the timeout.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + " failed with error " +
                           std::to_string(GetLastError()));
}

class Handle {
public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { Close(); }

  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  HANDLE Get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr) {
      CloseHandle(handle_);
      handle_ = nullptr;
    }
  }

private:
  HANDLE handle_ = nullptr;
};

// Handles made with this are inherited by the child.
SECURITY_ATTRIBUTES Inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

struct Pipe {
  Handle read;
  Handle write;
};

// A pipe whose end for the child is inherited and whose end for the harness
// is not, so the child never holds its own pipe open.
Pipe MakePipe(bool childReads) {
  SECURITY_ATTRIBUTES inherit = Inheritable();
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (CreatePipe(&read, &write, &inherit, 0) == 0) {
    Fail("CreatePipe");
  }
  Pipe pipe{Handle(read), Handle(write)};
  SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return pipe;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// Writes as much of `data` as the pipe or file takes, in pieces that a
// DWORD counts. Returns how much was written.
std::size_t WriteAll(HANDLE to, const std::string& data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(data.size() - written, 65536));
    DWORD done = 0;
    if (WriteFile(to, data.data() + written, piece, &done, nullptr) == 0) {
      break;  // the program has stopped reading
    }
    written += done;
  }
  return written;
}

// Reads `from` to its end, or until `text` holds `limit` bytes (0: no limit).
void ReadAll(HANDLE from, std::string& text, std::size_t limit) {
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) != 0 && got != 0) {
    text.append(buffer, got);
    if (limit != 0 && text.size() >= limit) {
      return;
    }
  }
}

// A temporary file holding `input`, positioned at its start, inherited by
// the child and deleted once both have closed it.
Handle InputFile(const std::string& input) {
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t path[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"eni", 0, path) == 0) {
    Fail("GetTempFileName");
  }
  SECURITY_ATTRIBUTES inherit = Inheritable();
  Handle file(CreateFileW(
      path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (file.Get() == nullptr) {
    Fail("CreateFile");
  }
  if (WriteAll(file.Get(), input) != input.size()) {
    Fail("WriteFile");
  }
  SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
  return file;
}

Handle OutputFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit = Inheritable();
  Handle file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == nullptr) {
    Fail("CreateFile");
  }
  return file;
}

// `arg` as the child's C run time reads it back from the command line: in
// quotes when it has spaces or quotes, with a backslash before each quote
// and the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return arg;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L'"';
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const std::string& arg : argv) {
    line += (line.empty() ? L"" : L" ") + Quoted(Wide(arg));
  }
  return line;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const ProcessOptions& options) {
  Pipe in;
  Handle inFile;
  if (options.stdinKind == StdinKind::Pipe) {
    in = MakePipe(true);
  } else {
    inFile = InputFile(input);
  }
  Pipe out;
  Handle outFile;
  if (options.stdoutPath.empty()) {
    out = MakePipe(false);
  } else {
    outFile = OutputFile(options.stdoutPath);
  }
  Pipe err = MakePipe(false);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inFile.Get() != nullptr ? inFile.Get() : in.read.Get();
  startup.hStdOutput = outFile.Get() != nullptr ? outFile.Get() : out.write.Get();
  startup.hStdError = err.write.Get();
  std::wstring commandLine = CommandLine(argv);
  PROCESS_INFORMATION started{};
  // Only the child's ends of the pipes are inheritable, and no other child
  // is started meanwhile, so the child inherits nothing else of the harness.
  // CREATE_NO_WINDOW: the child talks through the pipes, not a console.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                     nullptr, &startup, &started) == 0) {
    Fail("CreateProcess");
  }
  const Handle process(started.hProcess);
  CloseHandle(started.hThread);
  // The child's ends now belong to the child alone: once it ends, the
  // harness's writes fail and its reads find the end.
  in.read.Close();
  inFile.Close();
  out.write.Close();
  outFile.Close();
  err.write.Close();

  ProcessResult result;
  result.inputWritten = input.size();
  std::thread writer;
  if (in.write.Get() != nullptr) {
    writer = std::thread([&] {
      result.inputWritten = WriteAll(in.write.Get(), input);
      in.write.Close();
    });
  }
  std::thread outReader;
  if (out.read.Get() != nullptr) {
    outReader = std::thread([&] {
      ReadAll(out.read.Get(), result.out, options.stdoutLimit);
      out.read.Close();  // as "| head -c N" closes its end
    });
  }
  std::thread errReader([&] { ReadAll(err.read.Get(), result.err, 0); });
  const auto timeout = static_cast<DWORD>(options.timeout.count());
  if (WaitForSingleObject(process.Get(), timeout) == WAIT_TIMEOUT) {
    result.timedOut = true;
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), INFINITE);
  }
  // The threads finish as the child's ends of the pipes are gone.
  for (std::thread* thread : {&writer, &outReader, &errReader}) {
    if (thread->joinable()) {
      thread->join();
    }
  }

  DWORD exitCode = 0;
  GetExitCodeProcess(process.Get(), &exitCode);
  result.exitStatus = static_cast<int>(exitCode);
  return result;
}
