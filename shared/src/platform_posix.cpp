// Standard input and output on POSIX systems. Terminals get the dialogue in
// their locale's encoding and are cleared with escape sequences; no shell is
// ever started.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include "descriptors.h"
#include "platform.h"

namespace {

constexpr const char* kDialogueCharset = "CP932";
class StdinSource : public ByteSource {
public:
  std::size_t Read(char* buffer, std::size_t capacity) override {
    return descriptors::Read(STDIN_FILENO, buffer, capacity);
  }
};

int WriteAll(const char* data, std::size_t size) {
  return descriptors::WriteAll(STDOUT_FILENO, data, size);
}

// Whether a locale's codeset names Shift_JIS in one of its spellings.
bool IsShiftJis(const char* codeset) {
  std::string name;
  for (const char* c = codeset; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_') {
      name += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    }
  }
  return name.find("SJIS") != std::string::npos || name.find("SHIFTJIS") != std::string::npos ||
         name == "CP932" || name == "MS932" || name == "WINDOWS31J";
}

// Whether iconv can write Japanese text in `codeset`. ASCII, the codeset of
// the C locale, cannot, nor can the Western ones.
bool ShowsJapanese(const char* codeset) {
  const iconv_t converter = iconv_open(codeset, kDialogueCharset);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return false;
  }
  char sample[] = "\x93\x47";  // "敵" in code page 932
  char* in = sample;
  std::size_t inLeft = sizeof sample - 1;
  char out[16];
  char* outPosition = out;
  std::size_t outLeft = sizeof out;
  const bool converted =
      iconv(converter, &in, &inLeft, &outPosition, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  return converted;
}

// The encoding a terminal reads: its locale's codeset, or UTF-8 where that
// cannot show the dialogue. Shift_JIS locales get the code page 932 bytes as
// they are, since iconv's Shift_JIS lacks some of code page 932's characters.
std::string TerminalCharset() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (IsShiftJis(codeset)) {
    return kDialogueCharset;
  }
  return ShowsJapanese(codeset) ? codeset : "UTF-8";
}

class StdoutSink : public ByteSink {
public:
  StdoutSink() {
    terminal_ = isatty(STDOUT_FILENO) == 1;
    const std::string wanted = terminal_ ? TerminalCharset() : kDialogueCharset;
    if (wanted != platform::kTextCharset) {
      // Without a converter the dialogue still goes out, in the bytes it has.
      converter_ = iconv_open(wanted.c_str(), platform::kTextCharset);
      converting_ = converter_ != reinterpret_cast<iconv_t>(-1);
    }
  }

  ~StdoutSink() override {
    if (converting_) {
      iconv_close(converter_);
    }
  }

  StdoutSink(const StdoutSink&) = delete;
  StdoutSink& operator=(const StdoutSink&) = delete;

  int Write(const char* data, std::size_t size) override {
    return converting_ ? WriteConverted(data, size) : WriteAll(data, size);
  }

  const char* ClearSequence() const override {
    return terminal_ ? platform::kTerminalClear : platform::kPageBreak;
  }

private:
  int WriteConverted(const char* data, std::size_t size) {
    // A character split between two writes waits in `pending_` for its rest.
    pending_.append(data, size);
    char* in = pending_.data();
    std::size_t inLeft = pending_.size();
    char out[4096];
    while (inLeft != 0) {
      char* outPosition = out;
      std::size_t outLeft = sizeof out;
      const std::size_t result = iconv(converter_, &in, &inLeft, &outPosition, &outLeft);
      const int reason = result == static_cast<std::size_t>(-1) ? errno : 0;
      if (reason == EILSEQ && outLeft != 0) {
        *outPosition++ = *in++;  // not convertible: passed on as it is
        --inLeft;
      }
      if (const int error = WriteAll(out, static_cast<std::size_t>(outPosition - out))) {
        return error;
      }
      if (reason == EINVAL) {
        break;
      }
    }
    pending_.erase(0, pending_.size() - inLeft);
    return 0;
  }

  iconv_t converter_{};
  bool converting_ = false;
  bool terminal_ = false;
  std::string pending_;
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
#if defined(__GLIBC__)
  const char* name = program_invocation_short_name;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
  const char* name = getprogname();
#else
  const char* name = "enemy";
#endif
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name, std::strerror(error));
  std::_Exit(EXIT_FAILURE);
}

}  // namespace platform
