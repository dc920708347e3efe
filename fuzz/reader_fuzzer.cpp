// Fuzzes the number reader and the key wait in-process, against references
// that share none of their code:
// - ReadNumber must consume exactly what glibc's fscanf("%d") consumes
//   (ftell tells, even when the conversion fails after a sign), store when
//   and only when it stores, store the same value within the int range and
//   the nearer limit beyond it, and report the end of the input exactly when
//   fscanf returns EOF (a sign before the end is a reply, for which it
//   returns 0).
// - WaitForKey must throw away the rest of a line the reader has taken in,
//   then take one byte.
// The first input byte picks how the source hands out its bytes, the second
// the sequence of reads and waits; the rest is the standard input.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_console.h"
#include "input_reader.h"

namespace {

constexpr int kSentinel = -0x5A5A5A5A;
constexpr int kOperations = 24;

[[noreturn]] void Mismatch(const char* what, long position, long long expected, long long actual) {
  std::fprintf(stderr, "%s differs at input byte %ld: expected %lld, got %lld\n", what, position,
               expected, actual);
  std::abort();
}

// The value of the text "%d" consumed, clamped to the int range; `exact`
// tells whether it was in range.
int ClampedValue(const std::string& text, bool& exact) {
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  exact = errno == 0 && value >= INT_MIN && value <= INT_MAX;
  return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
}

// What a console's line input leaves after the key wait: the rest of a line
// already taken in, then one byte.
long AfterKeyWait(const std::string& input, long position, bool lineTaken) {
  const auto size = static_cast<long>(input.size());
  if (lineTaken) {
    while (position < size && input[static_cast<std::size_t>(position)] != '\n') {
      ++position;
    }
    if (position < size) {
      ++position;
    }
  }
  return position < size ? position + 1 : position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  static constexpr std::size_t kChunks[] = {1, 2, 3, 7, 64 * 1024};
  const std::size_t chunk = kChunks[data[0] % (sizeof kChunks / sizeof kChunks[0])];
  const unsigned operations = data[1];
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto inputSize = static_cast<long>(input.size());

  StringSource source(input, chunk);
  InputReader reader(source);
  std::FILE* stream = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  if (stream == nullptr) {
    return 0;  // glibc before 2.22 refuses an empty buffer
  }

  // Whether the reader has looked at the byte it stands before.
  bool peeked = false;
  for (int step = 0; step < kOperations; ++step) {
    const long before = std::ftell(stream);
    if (operations & (1u << (step % 8))) {
      int expected = kSentinel;
      const int converted = std::fscanf(stream, "%d", &expected);
      const long after = std::ftell(stream);
      if (converted == 1) {
        const std::string text = input.substr(static_cast<std::size_t>(before),
                                              static_cast<std::size_t>(after - before));
        bool exact = false;
        const int clamped = ClampedValue(text, exact);
        if (exact && expected != clamped) {
          Mismatch("the C library's value", before, clamped, expected);
        }
        expected = clamped;
      }
      int value = kSentinel;
      const bool inputLeft = reader.ReadNumber(value);
      if (value != expected) {
        Mismatch("the stored value", before, expected, value);
      }
      if (static_cast<long>(reader.Consumed()) != after) {
        Mismatch("the bytes consumed by a read", before, after,
                 static_cast<long long>(reader.Consumed()));
      }
      const bool expectInputLeft = converted != EOF;
      if (inputLeft != expectInputLeft) {
        Mismatch("whether the read met the end of the input", before, expectInputLeft, inputLeft);
      }
      peeked = after < inputSize;
    } else {
      const bool lineTaken =
          peeked || (before > 0 && input[static_cast<std::size_t>(before - 1)] != '\n');
      const long after = AfterKeyWait(input, before, lineTaken);
      reader.WaitForKey();
      if (static_cast<long>(reader.Consumed()) != after) {
        Mismatch("the bytes consumed by a key wait", before, after,
                 static_cast<long long>(reader.Consumed()));
      }
      std::fseek(stream, after, SEEK_SET);
      peeked = false;
    }
  }
  std::fclose(stream);
  return 0;
}
