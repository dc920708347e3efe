// The Windows build's programs under Wine at a pseudo-terminal. Wine's
// console draws the console's screen buffer on the terminal in the locale's
// encoding, so this checks the wide-character console output and the console
// API's clear as a person at a terminal would see them.
//
// scripts/windows-test.sh names the programs' folder in ENEMY_WINDOWS_BIN and
// Wine's loader in ENEMY_WINE, with the Wine prefix it has set up; without
// them the tests are skipped. Wine reads Enter as "\r" once its console has
// the terminal, so the replies end in "\r" and are typed into a terminal
// that already passes them on unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "terminal.h"

namespace {

class WineTerminalTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* bin = std::getenv("ENEMY_WINDOWS_BIN");
    if (bin == nullptr || *bin == '\0') {
      GTEST_SKIP() << "ENEMY_WINDOWS_BIN does not name the Windows programs' folder; "
                      "scripts/windows-test.sh runs this test";
    }
    bin_ = bin;
    const char* wine = std::getenv("ENEMY_WINE");
    wine_ = wine != nullptr && *wine != '\0' ? wine : "/usr/bin/wine";
  }

  // What the terminal shows while `program` runs on `typed`, without the
  // carriage returns that Wine and the terminal put before each line end.
  std::string Shown(const std::string& program, const std::string& typed) const {
    std::string shown =
        RunInTerminal({wine_, bin_ + "/" + program + ".exe"}, typed,
                      {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "WINEDEBUG=-all"}, TypedInput::Raw);
    std::string lines;
    for (const char c : shown) {
      if (c != '\r') {
        lines += c;
      }
    }
    return lines;
  }

private:
  std::string bin_;
  std::string wine_;
};

// Whether `text` is well-formed UTF-8: no code page 932 byte reached the
// terminal unconverted.
bool IsUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF5 ? 0
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    if (length == 0 || at + length > text.size()) {
      return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
        return false;
      }
    }
    at += length;
  }
  return true;
}

// The box's rules are as wide as its Japanese line, two columns to a
// character, only if every character arrived whole.
TEST_F(WineTerminalTest, ShowsTheJapaneseInUtf8WithTheBoxIntact) {
  const std::string shown = Shown("enemy_one", "120 35 7\r\r");
  EXPECT_TRUE(IsUtf8(shown)) << shown;
  EXPECT_NE(shown.find("+----------------+\n| 敵を生成します |\n+----------------+\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("体力を入力してください >"), std::string::npos) << shown;
  EXPECT_NE(shown.find("+++ 敵のパラメータ +++\n体力     : 120\n攻撃力   : 35\n"
                       "すばやさ : 7\n"),
            std::string::npos)
      << shown;
}

// Wine's console shows a cleared screen buffer by homing the cursor and
// erasing every line ("\x1b[H", then "\x1b[K" on each). The notice must be
// shown before the clear, and the menu asked again after it, from the top.
TEST_F(WineTerminalTest, ClearsTheScreenBeforeTheMenuIsAskedAgain) {
  const std::string shown = Shown("enemy_registry", "9\r\r0\r\r");
  const std::string menu = "#  1体目の敵はどのタイプにしますか？ #";
  const std::size_t notice = shown.find("*** 何かキーを入力してください ***\n");
  ASSERT_NE(notice, std::string::npos) << shown;
  const std::size_t clear = shown.find("\x1b[H\x1b[K\n", notice);
  ASSERT_NE(clear, std::string::npos) << "no clear after the notice:\n" << shown;
  const std::size_t again = shown.find(menu, clear);
  ASSERT_NE(again, std::string::npos) << "no menu after the clear:\n" << shown;
  EXPECT_EQ(shown.find("*** 何かキーを入力してください ***", clear), std::string::npos)
      << "the cleared notice was drawn again:\n"
      << shown;
  // Drawn from the top: after the last cursor home only the menu's rule
  // comes before its question.
  const std::size_t home = shown.rfind("\x1b[H", again);
  EXPECT_EQ(std::count(shown.begin() + static_cast<std::ptrdiff_t>(home),
                       shown.begin() + static_cast<std::ptrdiff_t>(again), '\n'),
            1)
      << shown;
}

}  // namespace
