#include "input_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_console.h"
#include "test_names.h"

namespace {

constexpr int kUntouched = 4242;

struct NumberCase {
  const char* name;
  std::string input;
  int expected;          // kUntouched when nothing may be stored
  std::size_t consumed;  // bytes taken from the input
  bool inputLeft;        // what ReadNumber returns: false only at the end of the input
};

const NumberCase kNumberCases[] = {
    {"Plain", "120", 120, 3, true},
    {"StopsAtLineEnd", "35\n7", 35, 2, true},
    {"SkipsSpacesTabsAndLineEnds", " \t\r\n\v\f 7 ", 7, 8, true},
    {"Negative", "-5\n", -5, 2, true},
    {"ExplicitPlus", "+8", 8, 2, true},
    {"LeadingZeros", "007", 7, 3, true},
    {"NegativeZero", "-0", 0, 2, true},
    {"StopsAtText", "12abc", 12, 2, true},
    {"StopsAtSecondSign", "12-3", 12, 2, true},
    // A sign is taken even when no digit follows it; nothing is stored.
    {"SignWithoutDigit", "-x", kUntouched, 1, true},
    {"SignThenSpace", "+ 5", kUntouched, 1, true},
    {"DoubleSign", "--5", kUntouched, 1, true},
    {"TextStoresNothing", "abc", kUntouched, 0, true},
    {"WhiteSpaceThenText", "  \nx", kUntouched, 3, true},
    {"FullWidthDigitIsText", "\xef\xbc\x91", kUntouched, 0, true},
    {"EndOfInput", "", kUntouched, 0, false},
    {"OnlyWhiteSpace", " \n\n ", kUntouched, 4, false},
    // A sign is a reply that is not a number, even as the last byte of the
    // input; only the next read meets the end.
    {"LoneSignAtEnd", "+", kUntouched, 1, true},
    {"SignAfterWhiteSpaceAtEnd", "  -", kUntouched, 3, true},
    {"IntMax", "2147483647", 2147483647, 10, true},
    {"IntMin", "-2147483648", -2147483647 - 1, 11, true},
    {"ClampsAboveIntMax", "2147483648", 2147483647, 10, true},
    {"ClampsBelowIntMin", "-2147483649", -2147483647 - 1, 11, true},
    {"ClampsInsteadOfWrapping", "4294967296", 2147483647, 10, true},
    {"HugeDigitRun", std::string(200000, '9') + "\n", 2147483647, 200000, true},
    {"HugeNegativeRun", "-" + std::string(200000, '1'), -2147483647 - 1, 200001, true},
    {"LongZeroRunThenDigits", std::string(100000, '0') + "42", 42, 100002, true},
};

void PrintTo(const NumberCase& row, std::ostream* os) { *os << row.name; }

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsAsPercentD) {
  const NumberCase& c = GetParam();
  // Small pieces make sure nothing depends on where a read stops.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
    SCOPED_TRACE(chunk);
    StringSource source(c.input, chunk);
    InputReader reader(source);
    int target = kUntouched;
    EXPECT_EQ(reader.ReadNumber(target), c.inputLeft);
    EXPECT_EQ(target, c.expected);
    EXPECT_EQ(reader.Consumed(), c.consumed);
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, ReadNumberTest, ::testing::ValuesIn(kNumberCases), RowName());

// A reply that is not a number stays pending, so every later read fails too.
TEST(ReadNumberTest, PendingTextDefeatsEveryLaterRead) {
  StringSource source("abc\n5\n");
  InputReader reader(source);
  int first = 1;
  int second = 2;
  EXPECT_TRUE(reader.ReadNumber(first));
  EXPECT_TRUE(reader.ReadNumber(second));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(reader.Consumed(), 0u);
}

// "+" and then the end: a reply that is not a number, so a menu refuses it,
// and only the read after it finds the input ended.
TEST(ReadNumberTest, SignAtTheEndIsAReplyBeforeTheEnd) {
  StringSource source("+");
  InputReader reader(source);
  int value = kUntouched;
  EXPECT_TRUE(reader.ReadNumber(value));
  EXPECT_FALSE(reader.ReadNumber(value));
  EXPECT_EQ(value, kUntouched);
}

// Each step is a read of a number ('n') or a key wait ('w'); the row gives
// what the reads store, in order ('-' for nothing), and where the input
// stands afterwards.
struct WaitCase {
  const char* name;
  std::string input;
  std::string steps;
  std::string stored;
  std::size_t consumed;
};

const WaitCase kWaitCases[] = {
    // The line end left behind by the last number is discarded, then the
    // key is read from the next line.
    {"DiscardsRestOfLineThenTakesOneKey", "5 junk\nx\n", "nw", "5", 8},
    {"BareEnterIsTheKey", "1 2 3\n\n", "nnnw", "123", 7},
    // Only the first character of the key's line is taken: "12" typed at the
    // wait answers the next question with 2.
    {"RestOfKeyLineAnswersNextQuestion", "7\n12\n", "nwn", "72", 4},
    // Text that defeated every read is thrown away with its whole line, and
    // the wait still needs a line of its own.
    {"TextLineIsDiscardedWholly", "abc\nk\n", "nw", "-", 5},
    {"TextAfterBlankLinesIsDiscarded", "\n\nabc\nk", "nw", "-", 7},
    // Nothing of the current line remains once its line end was consumed,
    // as after an earlier wait, so the next line is the key's.
    {"KeyLineEndAlreadyTaken", "\nz\n", "ww", "", 2},
    {"WaitAtStartTakesFirstCharacter", "xy\n", "w", "", 1},
    {"WaitAtEndReturns", "", "ww", "", 0},
    {"WaitAfterEndOfInputReturns", "4", "nnw", "4-", 1},
    {"LineWithoutEndIsDiscardedToTheEnd", "5 abc", "nw", "5", 5},
};

void PrintTo(const WaitCase& row, std::ostream* os) { *os << row.name; }

class WaitForKeyTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitForKeyTest, ThrowsAwayTheLineInHand) {
  const WaitCase& c = GetParam();
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16}) {
    SCOPED_TRACE(chunk);
    StringSource source(c.input, chunk);
    InputReader reader(source);
    std::string stored;
    for (const char step : c.steps) {
      if (step == 'w') {
        reader.WaitForKey();
        continue;
      }
      int value = -1;
      reader.ReadNumber(value);
      stored += value < 0 ? "-" : std::to_string(value);
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(reader.Consumed(), c.consumed);
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitForKeyTest, ::testing::ValuesIn(kWaitCases), RowName());

// At the end of the input a read reports it; a wait forgets it, so a console
// could deliver more, but a finished pipe stays finished.
TEST(WaitForKeyTest, EndOfInputIsForgottenByTheWait) {
  StringSource source("");
  InputReader reader(source);
  int value = 0;
  EXPECT_FALSE(reader.ReadNumber(value));
  EXPECT_EQ(source.Reads(), 1);
  EXPECT_FALSE(reader.ReadNumber(value));
  EXPECT_EQ(source.Reads(), 1) << "the end of the input must stay noticed until a wait";
  reader.WaitForKey();
  EXPECT_EQ(source.Reads(), 2);
}

}  // namespace
