#include "enemy_stats.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fake_console.h"
#include "platform.h"
#include "test_names.h"

namespace {

// The columns `text` takes on the console: two for each full-width character,
// one for each other. The literals are code page 932, or UTF-8 from a
// compiler that could not convert them.
int Columns(std::string_view text) {
  const bool codePage932 = std::string_view(platform::kTextCharset) == "CP932";
  int columns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++columns;
    } else if (codePage932) {
      // A lead byte and the byte after it are one full-width character.
      if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
        columns += 2;
        ++i;
      } else {
        ++columns;
      }
    } else if (byte >= 0xC0) {
      columns += 2;  // the first byte of a Japanese character; the others count nothing
    }
  }
  return columns;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

struct KindRow {
  const char* name;
  EnemyKind kind;
};

const KindRow kKinds[] = {{"Generic", Generic}, {"Human", Human}, {"Bird", Bird}};

class KindTextsTest : public ::testing::TestWithParam<KindRow> {};

// A box whose title is narrower or wider than its border shows a ragged edge.
TEST_P(KindTextsTest, CreationTitleIsAsWideAsItsBorder) {
  FakeConsole console("");
  PrintCreateBanner(GetParam().kind);
  const std::vector<std::string> box = Lines(console.Output());
  ASSERT_EQ(box.size(), 3U);
  EXPECT_EQ(box[0], box[2]);
  EXPECT_EQ(Columns(box[1]), Columns(box[0])) << "title and border differ in width";
}

// The three value lines stand one under another with their colons aligned.
TEST_P(KindTextsTest, ValueLinesPutTheirColonsInColumnTen) {
  FakeConsole console("");
  PrintStatLines(GetParam().kind, CEnemyStats());
  const std::vector<std::string> lines = Lines(console.Output());
  ASSERT_EQ(lines.size(), 3U);
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(" : ");
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_EQ(Columns(std::string_view(line).substr(0, colon + 1)), 9) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTextsTest, ::testing::ValuesIn(kKinds), RowName());

}  // namespace
