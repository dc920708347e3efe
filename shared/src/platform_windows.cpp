// Standard input and output on Windows. Files, pipes and consoles that use
// code page 932 get the dialogue's bytes as they are; a console with another
// code page gets the same characters through the console's wide-character
// output, and the console API clears the window.
#include <windows.h>

#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

constexpr UINT kDialogueCodePage = 932;

// The pieces handed to one system call, small enough for every API's int or
// DWORD count and for old consoles' limit on one write.
constexpr std::size_t kChunk = 16 * 1024;

UINT TextCodePage() {
  return std::strcmp(platform::kTextCharset, "UTF-8") == 0 ? CP_UTF8 : kDialogueCodePage;
}

class StdinSource : public ByteSource {
public:
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const unsigned count = capacity < INT_MAX ? static_cast<unsigned>(capacity) : INT_MAX;
    // An unreadable input ends like an exhausted one.
    const int got = _read(0, buffer, count);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
};

// Writes through the C run time, whose text mode turns "\n" into "\r\n".
int WriteBytes(const char* data, std::size_t size) {
  while (size != 0) {
    const std::size_t chunk = size < kChunk ? size : kChunk;
    const int written = _write(1, data, static_cast<unsigned>(chunk));
    if (written <= 0) {
      return written < 0 && errno != 0 ? errno : EIO;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// How many of the `size` bytes form whole characters of `codePage`; the rest
// is the start of a character that the next write completes.
std::size_t WholeCharacters(UINT codePage, const char* data, std::size_t size) {
  if (codePage == CP_UTF8) {
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
      const auto byte = static_cast<unsigned char>(data[size - back]);
      if ((byte & 0xC0) != 0x80) {
        const std::size_t length = byte >= 0xF8   ? 1
                                   : byte >= 0xF0 ? 4
                                   : byte >= 0xE0 ? 3
                                   : byte >= 0xC0 ? 2
                                                  : 1;
        return length > back ? size - back : size;
      }
    }
    return size;
  }
  // A trail byte may look like a lead byte, so the walk starts at a known
  // character boundary: the start.
  std::size_t at = 0;
  while (at < size) {
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(data[at])) != 0) {
      if (at + 1 == size) {
        return at;
      }
      ++at;
    }
    ++at;
  }
  return size;
}

std::wstring Decode(UINT codePage, const char* data, std::size_t size) {
  std::wstring wide;
  while (size != 0) {
    const std::size_t piece = size < kChunk ? size : WholeCharacters(codePage, data, kChunk);
    const int length = static_cast<int>(piece);
    const int needed = MultiByteToWideChar(codePage, 0, data, length, nullptr, 0);
    if (needed > 0) {
      const std::size_t start = wide.size();
      wide.resize(start + static_cast<std::size_t>(needed));
      MultiByteToWideChar(codePage, 0, data, length, &wide[start], needed);
    }
    data += piece;
    size -= piece;
  }
  return wide;
}

class StdoutSink : public ByteSink {
public:
  StdoutSink() {
    handle_ = reinterpret_cast<HANDLE>(_get_osfhandle(1));
    DWORD mode = 0;
    console_ = handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode) != 0;
    const UINT wanted = console_ ? GetConsoleOutputCP() : kDialogueCodePage;
    converting_ = wanted != textCodePage_;
  }

  int Write(const char* data, std::size_t size) override {
    return converting_ ? WriteConverted(data, size) : WriteBytes(data, size);
  }

  // Redirected, a clear is the form feed that "cls" writes there.
  const char* ClearSequence() const override { return console_ ? nullptr : "\f"; }

  // A console window is cleared through the console itself, as "cls" does:
  // every cell of the screen buffer blanked in the current colours, and the
  // cursor put at the top left. No command interpreter is started.
  void ClearWindow() override {
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (GetConsoleScreenBufferInfo(handle_, &screen) == 0) {
      return;
    }
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterW(handle_, L' ', cells, home, &done);
    FillConsoleOutputAttribute(handle_, screen.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(handle_, home);
  }

private:
  int WriteConverted(const char* data, std::size_t size) {
    // A character split between two writes waits in `pending_` for its rest.
    pending_.append(data, size);
    const std::size_t whole = WholeCharacters(textCodePage_, pending_.data(), pending_.size());
    const std::wstring wide = Decode(textCodePage_, pending_.data(), whole);
    pending_.erase(0, whole);
    return console_ ? WriteToConsole(wide) : WriteDialogueBytes(wide);
  }

  int WriteToConsole(const std::wstring& text) {
    // The same line ends as the run time's text mode writes.
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 8);
    for (const wchar_t c : text) {
      if (c == L'\n') {
        lines += L'\r';
      }
      lines += c;
    }
    const wchar_t* at = lines.data();
    std::size_t left = lines.size();
    while (left != 0) {
      std::size_t chunk = left < kChunk ? left : kChunk;
      if (chunk < left && at[chunk - 1] >= 0xD800 && at[chunk - 1] <= 0xDBFF) {
        --chunk;  // a surrogate pair stays in one call
      }
      DWORD written = 0;
      if (WriteConsoleW(handle_, at, static_cast<DWORD>(chunk), &written, nullptr) == 0 ||
          written == 0) {
        return EIO;
      }
      at += written;
      left -= written;
    }
    return 0;
  }

  // Only when the literals are not code page 932 themselves.
  int WriteDialogueBytes(const std::wstring& text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t chunk = text.size() - at < kChunk ? text.size() - at : kChunk;
      if (at + chunk < text.size() && text[at + chunk - 1] >= 0xD800 &&
          text[at + chunk - 1] <= 0xDBFF) {
        --chunk;
      }
      const int length = static_cast<int>(chunk);
      const int needed = WideCharToMultiByte(kDialogueCodePage, 0, &text[at], length, nullptr, 0,
                                             nullptr, nullptr);
      if (needed > 0) {
        const std::size_t start = bytes.size();
        bytes.resize(start + static_cast<std::size_t>(needed));
        WideCharToMultiByte(kDialogueCodePage, 0, &text[at], length, &bytes[start], needed, nullptr,
                            nullptr);
      }
      at += chunk;
    }
    return WriteBytes(bytes.data(), bytes.size());
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool console_ = false;
  bool converting_ = false;
  const UINT textCodePage_ = TextCodePage();
  std::string pending_;
};

// The file name of the running program without its folder and ".exe".
std::string ProgramName() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return "enemy";
  }
  std::string name(path, length);
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0) {
    name.resize(name.size() - 4);
  }
  return name;
}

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
  char reason[128] = {};
  if (strerror_s(reason, sizeof reason, error) != 0) {
    std::snprintf(reason, sizeof reason, "error %d", error);
  }
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", ProgramName().c_str(), reason);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace platform
