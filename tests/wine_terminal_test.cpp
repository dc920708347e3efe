// The Windows build's programs under Wine at a pseudo-terminal. Wine's
// console draws the console's screen buffer on the terminal in the locale's
// encoding; these tests read the terminal's screen as a person would see it
// (Screen), whatever sequences a Wine version draws it with: the Japanese
// decoded, the boxes' columns, and a cleared screen.
//
// scripts/windows-test.sh names the programs' folder in ENEMY_WINDOWS_BIN and
// the Windows build's Wine launcher in ENEMY_WINE; without them the tests are
// skipped. Wine reads Enter as "\r" once its console has the terminal, so
// the replies end in "\r" and are typed into a terminal that already passes
// them on unchanged.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen.h"
#include "terminal.h"

namespace {

const std::string kReplacementCharacter = "\xEF\xBF\xBD";

class WineTerminalTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* bin = std::getenv("ENEMY_WINDOWS_BIN");
    const char* wine = std::getenv("ENEMY_WINE");
    if (bin == nullptr || *bin == '\0' || wine == nullptr || *wine == '\0') {
      GTEST_SKIP() << "ENEMY_WINDOWS_BIN and ENEMY_WINE do not name the Windows programs' "
                      "folder and Wine; scripts/windows-test.sh runs this test";
    }
    bin_ = bin;
    wine_ = wine;
  }

  // What the terminal shows while `program` runs on `typed`, one screen after
  // each line of its output, the last once it has ended.
  std::vector<std::vector<std::string>> Screens(const std::string& program,
                                                const std::string& typed) {
    const std::string shown = RunInTerminal({wine_, bin_ + "/" + program + ".exe"}, typed,
                                            {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, TypedInput::Raw);
    std::vector<std::vector<std::string>> screens;
    for (std::size_t from = 0; from < shown.size();) {
      const std::size_t to = std::min(shown.find('\n', from), shown.size() - 1) + 1;
      screen_.Apply(shown.substr(from, to - from));
      screens.push_back(screen_.Lines());
      from = to;
    }
    return screens;
  }

  Screen screen_{kTerminalRows, kTerminalColumns};

private:
  std::string bin_;
  std::string wine_;
};

// The rows of `screen` joined, one line each, for a failure's message.
std::string Shown(const std::vector<std::string>& screen) {
  std::string text;
  for (const std::string& line : screen) {
    text += line + "\n";
  }
  return text;
}

bool Shows(const std::vector<std::string>& screen, const std::string& line) {
  return std::find(screen.begin(), screen.end(), line) != screen.end();
}

// A box stands straight only if every character arrived whole and as itself:
// a Japanese character takes two cells, its code page 932 bytes would not.
TEST_F(WineTerminalTest, ShowsTheJapaneseWithTheBoxStraight) {
  const std::vector<std::string> screen = Screens("enemy_one", "120 35 7\r\r").back();
  ASSERT_GE(screen.size(), 3U) << Shown(screen);
  EXPECT_EQ(Shown(screen).find(kReplacementCharacter), std::string::npos) << Shown(screen);
  EXPECT_EQ(screen[0], "+----------------+");
  EXPECT_EQ(screen[1], "| 敵を生成します |");
  EXPECT_EQ(screen[2], "+----------------+");
  EXPECT_EQ(screen_.Width(1), screen_.Width(0)) << "the title's closing bar is out of line";
  for (const char* line :
       {"+++ 敵のパラメータ +++", "体力     : 120", "攻撃力   : 35", "すばやさ : 7"}) {
    EXPECT_TRUE(Shows(screen, line)) << line << " is not on the screen:\n" << Shown(screen);
  }
}

// After a refused reply the notice is shown, then the screen is cleared and
// the menu asked again from the top.
TEST_F(WineTerminalTest, ClearsTheScreenBeforeTheMenuIsAskedAgain) {
  const std::string notice = "*** 何かキーを入力してください ***";
  const std::string banner = "| 敵のデータを入力します(最大5体まで) |";
  const std::vector<std::vector<std::string>> screens = Screens("enemy_registry", "9\r\r0\r\r");
  bool noticeShown = false;
  for (const std::vector<std::string>& screen : screens) {
    noticeShown = noticeShown || (Shows(screen, notice) && Shows(screen, banner));
  }
  EXPECT_TRUE(noticeShown) << "no notice below the banner";
  const std::vector<std::string>& last = screens.back();
  ASSERT_GE(last.size(), 2U) << Shown(last);
  EXPECT_EQ(last[0], "#====================================#") << Shown(last);
  EXPECT_EQ(last[1], "#  1体目の敵はどのタイプにしますか？ #") << Shown(last);
  EXPECT_FALSE(Shows(last, notice)) << Shown(last);
  EXPECT_FALSE(Shows(last, banner)) << Shown(last);
  EXPECT_TRUE(Shows(last, "/ 敵が登録されていません /")) << Shown(last);
}

}  // namespace
