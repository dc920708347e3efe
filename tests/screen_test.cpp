// The screen model the Wine terminal test reads Wine's console through: if
// it took a sequence wrong, that test could pass on a screen nobody sees.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen.h"
#include "test_names.h"

namespace {

struct ScreenCase {
  const char* name;
  const char* output;
  std::vector<std::string> lines;
};

const ScreenCase kCases[] = {
    {"LineEndsAndCarriageReturns", "ab\r\ncd\rx", {"ab", "xd"}},
    {"WideCharactersTakeTwoCells", "敵を敵を敵x", {"敵を敵を敵", "x"}},
    {"WideCharacterOverwrittenByHalf", "敵を\r x", {" xを"}},
    {"HomeAndEraseEachLine",
     "one\r\ntwo\r\nthree\x1b[H\x1b[K\r\n\x1b[K\r\n\x1b[K\x1b[Hnew",
     {"new"}},
    {"EraseToTheEndOfTheScreen", "one\r\ntwo\r\nthree\x1b[2;2H\x1b[J", {"one", "t"}},
    {"CursorPositionAndForward", "\x1b[2;3Hx\x1b[1Cy", {"", "  x y"}},
    {"ModesColoursAndTitlesShowNothing",
     "\x1b[?25l\x1b[1;31ma\x1b[0m\x1b]0;title\x07"
     "b",
     {"ab"}},
    {"BytesThatAreNotUtf8", "\x82\xa0|\xe6\x95", {"\xEF\xBF\xBD\xEF\xBF\xBD|"}},
    {"ScrollsAtTheBottom", "1\r\n2\r\n3\r\n4", {"2", "3", "4"}},
};

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, ShowsWhatATerminalShows) {
  Screen screen(3, 10);
  screen.Apply(GetParam().output);
  EXPECT_EQ(screen.Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ScreenTest, ::testing::ValuesIn(kCases), RowName());

// A character cut between two pieces of output is taken whole.
TEST(ScreenPiecesTest, JoinsACharacterSplitBetweenPieces) {
  Screen screen(2, 10);
  const std::string text = "敵";
  screen.Apply(text.substr(0, 1));
  screen.Apply(text.substr(1) + "|");
  EXPECT_EQ(screen.Line(0), "敵|");
  EXPECT_EQ(screen.Width(0), 3);
}

}  // namespace
