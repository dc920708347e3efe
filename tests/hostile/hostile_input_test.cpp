// Each program on inputs of millions of lines or megabytes in one line: it
// must end normally, with the dialogue intact to its last line, and its
// memory must not grow with the input.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "code_page_932.h"
#include "enemy_texts.h"
#include "large_input.h"
#include "process.h"
#include "test_names.h"

namespace {

// Peak resident set allowed beyond that of the same case on a tiny input.
// Buffering the input or the dialogue would take ten megabytes or more.
constexpr long kRssSlackKib = 4L * 1024;

struct HostileInput {
  const char* name;
  const char* program;
  // The input, `count` times as large as the smallest one of its kind.
  std::string (*input)(std::size_t count);
  std::size_t largeCount;
  // How the dialogue must end, in UTF-8.
  std::string tail;
};

// Ten digits: beyond the int range however many are repeated.
std::string Digits(std::size_t count) { return Repeat("9999999999", count); }

std::string Junk(std::size_t count) { return Repeat("not a number\n", count); }

std::string Binary(std::size_t count) { return Repeat(BinaryLine(), count); }

std::string Refusals(std::size_t count) { return Repeat("9\n\n", count); }

std::string LongLine(std::size_t count) { return Repeat("x", count); }

// The ends of the dialogues: the last enemy shown.
const std::string kGenericClamped = GenericLines("2147483647", "20", "30");
const std::string kGenericZero = GenericLines("0", "0", "0");
const std::string kGenericEntered = GenericLines("10", "20", "30");
const std::string kHumanClamped = HumanLines("2147483647", "20", "30");
const std::string kHumanZero = HumanLines("0", "0", "0");
const std::string kHumanEntered = HumanLines("10", "20", "30");
const std::string kBirdClamped = BirdLines("2147483647", "20", "30");
const std::string kBirdZero = BirdLines("0", "0", "0");
const std::string kBirdEntered = BirdLines("10", "20", "30");

constexpr std::size_t kMillion = 1'000'000;

// In the menu programs every junk line is one more refused reply: the notice's
// key wait takes the line's first byte and the next question fails on the
// rest. The type menus keep the refused 9, since a failed read stores nothing.
const HostileInput kInputs[] = {
    // A single line of ten megabytes of digits as one reply.
    {"EnemyOneLongNumber", "enemy_one", [](std::size_t n) { return Digits(n) + " 20 30\n\n"; },
     kMillion, kGenericClamped},
    {"EnemyHumanLongNumber", "enemy_human", [](std::size_t n) { return Digits(n) + " 20 30\n\n"; },
     kMillion, kHumanClamped},
    {"EnemyPairLongNumber", "enemy_pair",
     [](std::size_t n) { return "1 2 3 " + Digits(n) + " 20 30\n\n"; }, kMillion, kBirdClamped},
    {"EnemyArrayLongNumber", "enemy_array",
     [](std::size_t n) { return "1\n1\n" + Digits(n) + " 20 30\n\n"; }, kMillion, kHumanClamped},
    {"EnemyRosterLongNumber", "enemy_roster",
     [](std::size_t n) { return "1\n" + Digits(n) + " 20 30\n0\n\n"; }, kMillion, kHumanClamped},
    {"EnemyRegistryLongNumber", "enemy_registry",
     [](std::size_t n) { return "1\n" + Digits(n) + " 20 30\n0\n\n"; }, kMillion, kHumanClamped},

    // A million out-of-range menu replies, each followed by Enter at the notice.
    {"EnemyArrayRefusedReplies", "enemy_array",
     [](std::size_t n) { return Refusals(n) + "1\n1\n10 20 30\n\n"; }, kMillion, kHumanEntered},
    {"EnemyRosterRefusedReplies", "enemy_roster",
     [](std::size_t n) { return Refusals(n) + "1\n10 20 30\n0\n\n"; }, kMillion, kHumanEntered},
    {"EnemyRegistryRefusedReplies", "enemy_registry",
     [](std::size_t n) { return Refusals(n) + "1\n10 20 30\n0\n\n"; }, kMillion, kHumanEntered},

    // A million lines that hold no number.
    {"EnemyOneJunkLines", "enemy_one", Junk, kMillion, kGenericZero},
    {"EnemyHumanJunkLines", "enemy_human", Junk, kMillion, kHumanZero},
    {"EnemyPairJunkLines", "enemy_pair", Junk, kMillion, kBirdZero},
    {"EnemyArrayJunkLines", "enemy_array",
     [](std::size_t n) { return Junk(n) + "\n1\n1\n10 20 30\n\n"; }, kMillion, kHumanEntered},
    {"EnemyRosterJunkLines", "enemy_roster",
     [](std::size_t n) { return "9\n" + Junk(n) + "\n1\n10 20 30\n0\n\n"; }, kMillion,
     kHumanEntered},
    {"EnemyRegistryJunkLines", "enemy_registry",
     [](std::size_t n) { return "9\n" + Junk(n) + "\n1\n10 20 30\n0\n\n"; }, kMillion,
     kHumanEntered},

    // Ten megabytes of lines of NUL and bytes that are not UTF-8.
    {"EnemyOneBinaryLines", "enemy_one", Binary, 42'000, kGenericZero},
    {"EnemyHumanBinaryLines", "enemy_human", Binary, 42'000, kHumanZero},
    {"EnemyPairBinaryLines", "enemy_pair", Binary, 42'000, kBirdZero},
    {"EnemyArrayBinaryLines", "enemy_array",
     [](std::size_t n) { return Binary(n) + "\n1\n1\n10 20 30\n\n"; }, 42'000, kHumanEntered},
    {"EnemyRosterBinaryLines", "enemy_roster",
     [](std::size_t n) { return "9\n" + Binary(n) + "\n1\n10 20 30\n0\n\n"; }, 42'000,
     kHumanEntered},
    {"EnemyRegistryBinaryLines", "enemy_registry",
     [](std::size_t n) { return "9\n" + Binary(n) + "\n1\n10 20 30\n0\n\n"; }, 42'000,
     kHumanEntered},

    // Ten megabytes after the replies, in the same line, with no line end: the
    // final key wait must throw all of it away as it streams past.
    {"EnemyOneEndlessLine", "enemy_one", [](std::size_t n) { return "10 20 30 " + LongLine(n); },
     10 * kMillion, kGenericEntered},
    {"EnemyHumanEndlessLine", "enemy_human",
     [](std::size_t n) { return "10 20 30 " + LongLine(n); }, 10 * kMillion, kHumanEntered},
    {"EnemyPairEndlessLine", "enemy_pair",
     [](std::size_t n) { return "1 2 3 10 20 30 " + LongLine(n); }, 10 * kMillion, kBirdEntered},
    {"EnemyArrayEndlessLine", "enemy_array",
     [](std::size_t n) { return "1 1 10 20 30 " + LongLine(n); }, 10 * kMillion, kHumanEntered},
    // The type menus keep the 1 when the text defeats the next read, so the
    // table fills up with humanoids whose values nothing could be read for.
    {"EnemyRosterEndlessLine", "enemy_roster",
     [](std::size_t n) { return "1 10 20 30 " + LongLine(n); }, 10 * kMillion,
     "<  3体目の敵 >\n( 人型 )\n" + kHumanZero},
    {"EnemyRegistryEndlessLine", "enemy_registry",
     [](std::size_t n) { return "1 10 20 30 " + LongLine(n); }, 10 * kMillion,
     "<  5体目の敵 >\n( 人型 )\n" + kHumanZero},
};

struct Outcome {
  ProcessResult result;
  std::string tail;  // the last bytes of standard output, with "\n" line ends
  long peakKib = 0;  // the program's peak resident set
};

// A temporary file, removed with the object.
class TemporaryFile {
public:
  TemporaryFile() : fd_(mkstemp(path_)) {
    if (fd_ < 0) {
      throw std::runtime_error("no temporary file");
    }
  }
  ~TemporaryFile() {
    close(fd_);
    unlink(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const char* Path() const { return path_; }

  // The last `size` bytes, or all when there are fewer.
  std::string Tail(std::size_t size) const {
    const off_t end = lseek(fd_, 0, SEEK_END);
    const off_t from = std::max<off_t>(0, end - static_cast<off_t>(size));
    std::string text(static_cast<std::size_t>(end - from), '\0');
    if (pread(fd_, text.data(), text.size(), from) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("cannot read back a temporary file");
    }
    return text;
  }

private:
  char path_[32] = "/tmp/enemy-hostile-XXXXXX";
  int fd_;
};

// Runs `program` on `input` through a pipe. Standard output goes to a file,
// since some dialogues run to hundreds of megabytes; only its end is kept.
Outcome RunOn(const std::string& program, const std::string& input, std::size_t tailSize) {
  TemporaryFile out;
  TemporaryFile peak;
  std::vector<std::string> command = {ENEMY_PEAK_MEMORY_PATH, peak.Path()};
  for (const std::string& word : ProgramCommand(program)) {
    command.push_back(word);
  }
  ProcessOptions options;
  options.stdoutPath = out.Path();
  Outcome outcome;
  outcome.result = RunProcess(command, input, options);
  outcome.tail = out.Tail(tailSize);
  for (std::size_t at = 0; (at = outcome.tail.find("\r\n", at)) != std::string::npos;) {
    outcome.tail.erase(at, 1);
  }
  outcome.peakKib = std::atol(peak.Tail(64).c_str());
  return outcome;
}

void ExpectNormalEnd(const Outcome& run, const std::string& tail) {
  ASSERT_FALSE(run.result.timedOut) << "the program did not end";
  EXPECT_EQ(run.result.exitStatus, 0) << "ended by signal " << run.result.signal;
  EXPECT_EQ(run.result.err, "");
  EXPECT_TRUE(run.tail.size() >= tail.size() &&
              run.tail.compare(run.tail.size() - tail.size(), tail.size(), tail) == 0)
      << "the dialogue ends in:\n"
      << FromCodePage932(run.tail);
}

class HostileInputTest : public ::testing::TestWithParam<HostileInput> {};

TEST_P(HostileInputTest, EndsNormallyInFlatMemory) {
  const HostileInput& row = GetParam();
  const std::string tail = ToCodePage932(row.tail);
  const std::size_t tailSize = tail.size() + 256;

  const Outcome small = RunOn(row.program, row.input(1), tailSize);
  {
    SCOPED_TRACE("small input");
    ExpectNormalEnd(small, tail);
  }
  const Outcome large = RunOn(row.program, row.input(row.largeCount), tailSize);
  {
    SCOPED_TRACE("large input");
    ExpectNormalEnd(large, tail);
  }
  EXPECT_GT(small.peakKib, 0);
  EXPECT_LE(large.peakKib, small.peakKib + kRssSlackKib)
      << "peak resident set on a tiny input: " << small.peakKib << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileInputTest, ::testing::ValuesIn(kInputs), RowName());

}  // namespace
