#include "console.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "fake_console.h"

// The formats come from the tables below, checked against snprintf itself.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

namespace {

template <typename... Arguments> std::string Snprintf(const char* format, Arguments... arguments) {
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, arguments...)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, arguments...);
  return text;
}

// The console formats the common conversions itself and leaves the rest to
// vsnprintf; either way the bytes must be what printf would have written.
TEST(OutputBufferTest, FormatsNumbersAsPrintfDoes) {
  const struct {
    const char* format;
    int number;
  } cases[] = {
      {"%d", 0},          {"%d", 7},       {"%d", -7},       {"%d", INT_MAX},
      {"%d", INT_MIN},    {"%2d", 5},      {"%2d", -5},      {"%2d", 123},
      {"%12d|", INT_MIN}, {"plain\n", 1},  {"%d.人型\n", 1}, {"# %2d体目の敵 #\n", 3},
      {"%9d|", -5},       {"%10d|", 5},    {"%05d", 42},     {"%-3d|", 5},
      {"%+d", 5},         {"% d", 5},      {"%x", 255},      {"100%% %d", 1},
      {"%.3d", 7},        {"%70000d|", 1},
  };
  for (const auto& row : cases) {
    FakeConsole console("");
    Printf(row.format, row.number);
    EXPECT_EQ(console.Output(), Snprintf(row.format, row.number)) << row.format;
  }
}

TEST(OutputBufferTest, FormatsTextAsPrintfDoes) {
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"%s", "abc"},   {"%s", ""},           {"[%5s]", "ab"}, {"[%2s]", "abcd"}, {"%-5s|", "ab"},
      {"%.2s", "abc"}, {"%s\n", "違うわー"}, {"[%9s]", "a"},  {"[%10s]", "a"},
  };
  for (const auto& row : cases) {
    FakeConsole console("");
    Printf(row.format, row.text);
    EXPECT_EQ(console.Output(), Snprintf(row.format, row.text)) << row.format;
  }
}

// Lines of varying length end the buffer at every offset in turn, so some
// are split between two writes; every byte must arrive once and in order,
// whether the console formats the line itself or through vsnprintf.
TEST(OutputBufferTest, LinesAcrossTheBufferEndKeepEveryByte) {
  for (const char* format : {"%2d体目 %s\n", "%-3d体目 %s\n"}) {
    FakeConsole console("");
    std::string expected;
    for (int i = 0; i < 40000; ++i) {
      const char* text = i % 3 == 0 ? "x" : "yy";
      Printf(format, i, text);
      expected += Snprintf(format, i, text);
    }
    const std::string& output = console.Output();
    const auto mismatch =
        std::mismatch(output.begin(), output.end(), expected.begin(), expected.end()).first;
    EXPECT_EQ(output.size(), expected.size()) << format;
    EXPECT_EQ(mismatch, output.end())
        << format << ": first difference at byte " << mismatch - output.begin();
  }
}

}  // namespace
