#include "transcript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <iconv.h>

#include "process.h"

namespace {

std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
  }
  std::string result;
  std::string source = text;
  char* in = source.data();
  std::size_t inLeft = source.size();
  while (inLeft != 0) {
    char buffer[4096];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    if (status == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Shows a byte that does not convert as a hex escape.
      char escape[8];
      std::snprintf(escape, sizeof escape, "<%02X>", static_cast<unsigned char>(*in));
      result += escape;
      ++in;
      --inLeft;
    }
  }
  iconv_close(converter);
  return result;
}

std::string Without(std::string text, const std::string& unwanted, const std::string& with = "") {
  for (std::size_t at = 0; (at = text.find(unwanted, at)) != std::string::npos;) {
    text.replace(at, unwanted.size(), with);
    at += with.size();
  }
  return text;
}

// The decoded text with its invisible bytes made visible.
std::string Readable(const std::string& utf8) {
  return Without(Without(utf8, "\f", "<FF>"), "\r", "<CR>");
}

// A readable account of where two dialogues part.
std::string Difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(Readable(expected));
  std::istringstream a(Readable(actual));
  std::string expectedLine;
  std::string actualLine;
  for (int line = 1;; ++line) {
    const bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
    const bool moreActual = static_cast<bool>(std::getline(a, actualLine));
    if (!moreExpected && !moreActual) {
      return "the texts differ only in their last line end";
    }
    if (expectedLine != actualLine || moreExpected != moreActual) {
      std::ostringstream report;
      report << "first difference in line " << line
             << ":\n  expected: " << (moreExpected ? "\"" + expectedLine + "\"" : "(end)")
             << "\n  actual:   " << (moreActual ? "\"" + actualLine + "\"" : "(end)")
             << "\nwhole actual dialogue:\n"
             << Readable(actual);
      return report.str();
    }
  }
}

}  // namespace

std::string ToCodePage932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string FromCodePage932(const std::string& bytes) { return Convert("UTF-8", "CP932", bytes); }

void PrintTo(const Transcript& row, std::ostream* os) { *os << row.name; }

std::string TranscriptName(const ::testing::TestParamInfo<Transcript>& row) {
  return row.param.name;
}

bool WindowsTranscripts() {
  const char* windows = std::getenv("ENEMY_TRANSCRIPT_WINDOWS");
  return windows != nullptr && std::string(windows) == "1";
}

TEST_P(TranscriptTest, WritesTheWholeDialogue) {
  const Transcript& row = GetParam();
  std::string expected = ToCodePage932(row.expected);
  if (WindowsTranscripts()) {
    // The emulator's command interpreter may not write the form feed of a
    // redirected "cls", so clears are left out of the comparison there.
    expected = Without(expected, "\f");
  }
  for (const StdinKind kind : {StdinKind::Pipe, StdinKind::File}) {
    SCOPED_TRACE(kind == StdinKind::Pipe ? "standard input from a pipe"
                                         : "standard input from a file");
    ProcessOptions options;
    options.stdinKind = kind;
    const ProcessResult result = RunProcess(ProgramUnderTest(), row.input, options);
    ASSERT_FALSE(result.timedOut) << "the program did not end";
    std::string actual = result.out;
    if (WindowsTranscripts()) {
      actual = Without(Without(actual, "\r\n", "\n"), "\f");
    }
    EXPECT_EQ(result.exitStatus, 0) << "ended by signal " << result.signal;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(actual == expected)
        << Difference(FromCodePage932(expected), FromCodePage932(actual));
  }
}
