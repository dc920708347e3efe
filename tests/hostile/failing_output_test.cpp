// Each program with a standard output that fails while fifty megabytes of
// input wait: it must end at once, with a message or, for a closed pipe,
// by SIGPIPE, and never go on to read the input it can no longer answer.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "built_programs.h"
#include "large_input.h"
#include "process.h"
#include "test_names.h"

namespace {

constexpr std::size_t kInputSize = 50'000'000;

// The programs with a menu, which answer a refused reply with the same
// question for as long as the input lasts.
constexpr const char* kMenuPrograms[] = {"enemy_array", "enemy_roster", "enemy_registry"};

bool HasMenu(const std::string& program) {
  return std::find(std::begin(kMenuPrograms), std::end(kMenuPrograms), program) !=
         std::end(kMenuPrograms);
}

// Input that keeps the program talking for as long as it lasts: refused menu
// replies, or, where there is no menu, one enemy and then lines that only
// the last key wait would meet.
const std::string& FloodingInput(const std::string& program) {
  static std::map<std::string, std::string> inputs;
  std::string& input = inputs[program];
  if (input.empty()) {
    input = HasMenu(program) ? Repeat("9\n\n", kInputSize / 3)
                             : "1 2 3 4 5 6\n" + Repeat("x\n", kInputSize / 2);
  }
  return input;
}

std::string WriteErrorMessage(const std::string& program, int error) {
  return program + ": cannot write to standard output: " + std::strerror(error) + "\n";
}

void ExpectEarlyEnd(const ProcessResult& result, const std::string& input) {
  EXPECT_FALSE(result.timedOut) << "the program did not end";
  EXPECT_LT(result.inputWritten, input.size()) << "the program read all of its input";
}

class FailingOutputTest : public ::testing::TestWithParam<const char*> {};

// Only the menu programs keep talking for as long as the input lasts; the
// others have said all they have before a reader could close the pipe.
class ClosedPipeTest : public FailingOutputTest {};

TEST_P(FailingOutputTest, FullDeviceEndsWithAMessage) {
  const std::string program = GetParam();
  const std::string& input = FloodingInput(program);
  ProcessOptions options;
  options.stdoutPath = "/dev/full";
  const ProcessResult result = RunProcess(ProgramCommand(program), input, options);
  ExpectEarlyEnd(result, input);
  EXPECT_EQ(result.exitStatus, 1) << "ended by signal " << result.signal;
  EXPECT_EQ(result.err, WriteErrorMessage(program, ENOSPC));
}

TEST_P(ClosedPipeTest, ClosedPipeEndsBySigpipeOrWithAMessage) {
  const std::string program = GetParam();
  const std::string& input = FloodingInput(program);
  ProcessOptions options;
  options.stdoutLimit = 100;
  const ProcessResult result = RunProcess(ProgramCommand(program), input, options);
  ExpectEarlyEnd(result, input);
  if (result.signal != 0) {
    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, WriteErrorMessage(program, EPIPE));
  }
}

// A program started with SIGPIPE ignored, as some shells and services do,
// learns of the closed pipe only from the failed write.
TEST_P(ClosedPipeTest, ClosedPipeWithSigpipeIgnoredEndsWithAMessage) {
  const std::string program = GetParam();
  const std::string& input = FloodingInput(program);
  std::vector<std::string> command = {"/bin/sh", "-c", "trap '' PIPE; exec \"$@\"", "sh"};
  for (const std::string& word : ProgramCommand(program)) {
    command.push_back(word);
  }
  ProcessOptions options;
  options.stdoutLimit = 100;
  const ProcessResult result = RunProcess(command, input, options);
  ExpectEarlyEnd(result, input);
  EXPECT_EQ(result.exitStatus, 1) << "ended by signal " << result.signal;
  EXPECT_EQ(result.err, WriteErrorMessage(program, EPIPE));
}

std::vector<const char*> AllPrograms() {
  std::vector<const char*> names;
  for (const BuiltProgram& program : kBuiltPrograms) {
    names.push_back(program.name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, FailingOutputTest, ::testing::ValuesIn(AllPrograms()),
                         ProgramName);
INSTANTIATE_TEST_SUITE_P(Programs, ClosedPipeTest, ::testing::ValuesIn(kMenuPrograms), ProgramName);

}  // namespace
