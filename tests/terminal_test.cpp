// The programs at a real (pseudo-)terminal: Japanese that reads right in the
// terminal's encoding, and screens cleared without starting a shell.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "process.h"
#include "terminal.h"
#include "test_names.h"

extern char** environ;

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
      RunInTerminal(ProgramCommand("enemy_one"), "120 35 7\n\n", {GetParam().setting, "LANG="});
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
                         RowName());

// `utf8` in `charset`, as iconv writes it.
std::string Encode(const std::string& utf8, const char* charset) {
  const iconv_t converter = iconv_open(charset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("no converter to ") + charset);
  }
  std::string source = utf8;
  std::string result(utf8.size() * 2, '\0');
  char* in = source.data();
  std::size_t inLeft = source.size();
  char* out = result.data();
  std::size_t outLeft = result.size();
  const std::size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (status == static_cast<std::size_t>(-1)) {
    throw std::runtime_error(std::string("cannot write the text in ") + charset);
  }
  result.resize(result.size() - outLeft);
  return result;
}

// A locale compiled by localedef into a temporary folder, for LOCPATH: the
// test needs no locale installed on the machine.
class CompiledLocale {
public:
  CompiledLocale(const char* source, const char* charmap, const std::string& name)
      : folder_(std::filesystem::temp_directory_path() /
                ("enemy-locale-" + std::to_string(getpid()))),
        name_(name) {
    std::filesystem::create_directories(folder_);
    const std::string output = (folder_ / name).string();
    const char* argv[] = {"localedef", "-i", source, "-f", charmap, output.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    made_ =
        posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~CompiledLocale() { std::filesystem::remove_all(folder_); }

  CompiledLocale(const CompiledLocale&) = delete;
  CompiledLocale& operator=(const CompiledLocale&) = delete;

  // Whether localedef was there and made the locale.
  bool Made() const { return made_; }

  // The environment entries that select the locale.
  std::vector<std::string> Environment() const {
    return {"LOCPATH=" + folder_.string(), "LC_ALL=" + name_, "LANG="};
  }

private:
  std::filesystem::path folder_;
  std::string name_;
  bool made_ = false;
};

// A terminal in a Japanese locale that is neither Shift_JIS nor UTF-8, as on
// many older Japanese systems, gets the dialogue in its own codeset.
TEST(TerminalEncodingTest, ShowsJapaneseInEucJp) {
  const CompiledLocale locale("ja_JP", "EUC-JP", "ja_JP.eucJP");
  if (!locale.Made()) {
    GTEST_SKIP() << "localedef could not make ja_JP.eucJP (is the locales package installed?)";
  }
  const std::string shown =
      RunInTerminal(ProgramCommand("enemy_array"), "1\n1\n120 35 7\n\n", locale.Environment());
  for (const char* line : {"| 生成する敵を選んでください |\r\n",
                           "生成する数を指定してください(1～3) > ", "歩く速度 : 7\r\n"}) {
    EXPECT_NE(shown.find(Encode(line, "EUC-JP")), std::string::npos) << line;
  }
}

// A terminal is cleared with escape sequences: home, erase the screen, erase
// the scrollback. The notice before the clear must already be on screen.
TEST(TerminalClearTest, ClearsWithEscapeSequences) {
  const std::string shown =
      RunInTerminal(ProgramCommand("enemy_registry"), "9\n\n0\n\n", {"LC_ALL=C.UTF-8", "LANG="});
  const std::size_t notice = shown.find("*** 何かキーを入力してください ***\r\n");
  const std::size_t clear = shown.find("\x1b[H\x1b[2J\x1b[3J");
  ASSERT_NE(notice, std::string::npos) << shown;
  ASSERT_NE(clear, std::string::npos) << shown;
  EXPECT_LT(notice, clear);
  EXPECT_EQ(shown.find('\f'), std::string::npos);
}

}  // namespace
