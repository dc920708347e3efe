#include "transcript.h"

#include <sstream>
#include <utility>

#include "process.h"

namespace {

std::string Without(std::string text, const std::string& unwanted, const std::string& with = "") {
  for (std::size_t at = 0; (at = text.find(unwanted, at)) != std::string::npos;) {
    text.replace(at, unwanted.size(), with);
    at += with.size();
  }
  return text;
}

// The program's output with "\n" line ends. A Windows program writes its
// standard output in the C run time's text mode, which turns every "\n" into
// "\r\n"; those are folded back. Anything else, a form feed or a stray "\r",
// stays to be compared.
std::string WithNewlines(std::string out) {
#ifdef _WIN32
  return Without(std::move(out), "\r\n", "\n");
#else
  return out;
#endif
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

void PrintTo(const Transcript& row, std::ostream* os) { *os << row.name; }

TEST_P(TranscriptTest, WritesTheWholeDialogue) {
  const Transcript& row = GetParam();
  const std::string expected = ToCodePage932(row.expected);
  for (const StdinKind kind : {StdinKind::Pipe, StdinKind::File}) {
    SCOPED_TRACE(kind == StdinKind::Pipe ? "standard input from a pipe"
                                         : "standard input from a file");
    ProcessOptions options;
    options.stdinKind = kind;
    const ProcessResult result = RunProcess(ProgramUnderTest(), row.input, options);
    ASSERT_FALSE(result.timedOut) << "the program did not end";
    const std::string actual = WithNewlines(result.out);
    EXPECT_EQ(result.exitStatus, 0) << "ended by signal " << result.signal;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(actual == expected)
        << Difference(FromCodePage932(expected), FromCodePage932(actual));
  }
}
