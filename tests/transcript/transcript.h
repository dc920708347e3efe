// End-to-end transcripts: each row gives the bytes a user types and the
// dialogue the real program must write in answer, compared whole. A
// program's rows are the files in programs/<program>/transcripts/, which
// cmake/EmbedTranscripts.cmake writes into a source of its test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "code_page_932.h"
#include "test_names.h"

struct Transcript {
  const char* name;      // the test's name, in CamelCase
  std::string input;     // the bytes on standard input
  std::string expected;  // the whole dialogue, in UTF-8; "\f" marks a cleared screen
};

// Shows a row by its name in test listings, not as raw bytes.
void PrintTo(const Transcript& row, std::ostream* os);

// Runs the program of the test executable on every row, with standard input
// both as a pipe and as a file, and expects the expected dialogue as code page
// 932 bytes, exit status 0 and nothing on standard error. On Windows the
// programs' "\r\n" line ends count as "\n".
class TranscriptTest : public ::testing::TestWithParam<Transcript> {};

// Registers the rows of the program under test, from that written source.
#define INSTANTIATE_TRANSCRIPTS(program, rows)                                                     \
  INSTANTIATE_TEST_SUITE_P(program, TranscriptTest, ::testing::ValuesIn(rows), RowName())

// The command that starts the program under test.
std::vector<std::string> ProgramUnderTest();
