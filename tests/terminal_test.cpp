// The programs at a real (pseudo-)terminal: Japanese that reads right in the
// terminal's encoding, and screens cleared without starting a shell.
#include <string>

#include <gtest/gtest.h>

#include "terminal.h"

namespace {

struct Locale {
  const char* name;
  const char* setting;
};

class TerminalTest : public ::testing::TestWithParam<Locale> {};

// Code page 932 bytes on a UTF-8 terminal would show as garbage; the C
// locale, which cannot show Japanese at all, gets UTF-8 too.
TEST_P(TerminalTest, ShowsJapaneseInUtf8) {
  const std::string shown =
      RunInTerminal({ENEMY_ONE_PATH}, "120 35 7\n\n", {GetParam().setting, "LANG="});
  EXPECT_NE(shown.find("| 敵を生成します |\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("体力を入力してください > "), std::string::npos) << shown;
  EXPECT_NE(shown.find("+++ 敵のパラメータ +++\r\n体力     : 120\r\n攻撃力   : 35\r\n"
                       "すばやさ : 7\r\n"),
            std::string::npos)
      << shown;
}

INSTANTIATE_TEST_SUITE_P(Locales, TerminalTest,
                         ::testing::Values(Locale{"Utf8", "LC_ALL=C.UTF-8"},
                                           Locale{"CLocale", "LC_ALL=C"}),
                         [](const ::testing::TestParamInfo<Locale>& row) {
                           return std::string(row.param.name);
                         });

// A terminal is cleared with escape sequences: home, erase the screen, erase
// the scrollback. The notice before the clear must already be on screen.
TEST(TerminalClearTest, ClearsWithEscapeSequences) {
  const std::string shown =
      RunInTerminal({ENEMY_REGISTRY_PATH}, "9\n\n0\n\n", {"LC_ALL=C.UTF-8", "LANG="});
  const std::size_t notice = shown.find("*** 何かキーを入力してください ***\r\n");
  const std::size_t clear = shown.find("\x1b[H\x1b[2J\x1b[3J");
  ASSERT_NE(notice, std::string::npos) << shown;
  ASSERT_NE(clear, std::string::npos) << shown;
  EXPECT_LT(notice, clear);
  EXPECT_EQ(shown.find('\f'), std::string::npos);
}

}  // namespace
