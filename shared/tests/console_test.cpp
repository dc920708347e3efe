#include "console.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_console.h"

namespace {

// Remembers what had been written out whenever the reader asked for input.
class WatchingSource : public ByteSource {
public:
  WatchingSource(std::string input, const StringSink& sink)
      : input_(std::move(input)), sink_(sink) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    seen_.push_back(sink_.Text());
    const std::size_t size = std::min(capacity, input_.size());
    input_.copy(buffer, size);
    input_.erase(0, size);
    return size;
  }

  const std::vector<std::string>& Seen() const { return seen_; }

private:
  std::string input_;
  const StringSink& sink_;
  std::vector<std::string> seen_;
};

class CountingSink : public StringSink {
public:
  int Write(const char* data, std::size_t size) override {
    ++writes_;
    return StringSink::Write(data, size);
  }

  int Writes() const { return writes_; }

private:
  int writes_ = 0;
};

// A prompt still in the buffer while the program waits for its reply would
// leave a script that answers prompts waiting for ever.
TEST(ConsoleTest, PromptIsWrittenOutBeforeTheReplyIsRead) {
  StringSink sink;
  WatchingSource source("5\n", sink);
  {
    Console console(source, sink);
    Console* previous = ReplaceActiveConsole(&console);
    int value = 0;
    Printf("prompt %d > ", 1);
    ReadNumber(value);
    Printf("after\n");
    ReplaceActiveConsole(previous);
    EXPECT_EQ(value, 5);
  }
  ASSERT_FALSE(source.Seen().empty());
  EXPECT_EQ(source.Seen().front(), "prompt 1 > ");
  EXPECT_EQ(sink.Text(), "prompt 1 > after\n") << "the rest must be written out at the end";
}

// Replies that are already waiting need no write of their own per line.
TEST(ConsoleTest, WritesInLargePiecesWhileRepliesAreWaiting) {
  std::string input;
  for (int i = 0; i < 100; ++i) {
    input += std::to_string(i) + "\n";
  }
  StringSource source(input);
  CountingSink sink;
  {
    Console console(source, sink);
    Console* previous = ReplaceActiveConsole(&console);
    for (int i = 0; i < 100; ++i) {
      int value = -1;
      Printf("value > ");
      ReadNumber(value);
      Printf("%d\n", value);
    }
    ReplaceActiveConsole(previous);
  }
  EXPECT_LE(sink.Writes(), 3);
  EXPECT_NE(sink.Text().find("value > 99\n"), std::string::npos);
}

// A redirected clear is a form feed, in order with the text around it.
TEST(ConsoleTest, RetryNoticeWaitsThenClears) {
  FakeConsole console("junk\nk\n7\n");
  int value = 0;
  ReadNumber(value);
  ShowRetryNotice("違うわー\n\n", "cls");
  ReadNumber(value);
  EXPECT_EQ(console.Output(), "違うわー\n\n*** 何かキーを入力してください ***\n\f");
  EXPECT_EQ(value, 7) << "the wait must take the junk line and the key line, no more";
}

// Text longer than the buffer goes out whole.
TEST(ConsoleTest, PrintsTextLongerThanTheBuffer) {
  FakeConsole console("");
  const std::string longText(100000, 'x');
  Printf("<%s>", longText.c_str());
  Printf("%d", 7);
  EXPECT_EQ(console.Output(), "<" + longText + ">7");
}

}  // namespace
