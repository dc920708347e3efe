#include "screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kEscape = '\x1b';
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 character that `lead` starts, or 0 for a byte that
// starts none.
std::size_t CharacterLength(unsigned char lead) {
  return lead < 0x80   ? 1
         : lead < 0xC2 ? 0
         : lead < 0xE0 ? 2
         : lead < 0xF0 ? 3
         : lead < 0xF5 ? 4
                       : 0;
}

// The code point of a whole UTF-8 character, or -1 if it is malformed.
long CodePoint(const std::string& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  long point = byte(0) & (0xFF >> (character.size() + 1));
  for (std::size_t i = 1; i < character.size(); ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return -1;
    }
    point = (point << 6) | (byte(i) & 0x3F);
  }
  return point;
}

// Whether a terminal shows the code point in two cells: the East Asian wide
// and full-width blocks.
bool IsWide(long point) {
  constexpr long kRanges[][2] = {{0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF},
                                 {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
                                 {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
                                 {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [&](const long* range) { return point >= range[0] && point <= range[1]; });
}

// Whether `sequence`, which starts with an escape, is whole: a control
// sequence ends in a byte from "@" to "~", a string (a window title) in BEL
// or ESC "\", a character set's choice after one more byte, and any other
// escape after its second byte.
bool IsWhole(const std::string& sequence) {
  if (sequence.size() < 2) {
    return false;
  }
  const char kind = sequence[1];
  const char last = sequence.back();
  if (kind == '[') {
    return sequence.size() > 2 && last >= '@' && last <= '~';
  }
  if (kind == ']') {
    return last == '\a' ||
           (sequence.size() > 3 && sequence[sequence.size() - 2] == kEscape && last == '\\');
  }
  if (kind == '(' || kind == ')') {
    return sequence.size() == 3;
  }
  return true;
}

}  // namespace

Screen::Screen(int rows, int columns)
    : rows_(rows), columns_(columns),
      cells_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))) {
  for (int row = 0; row < rows_; ++row) {
    EraseCells(row, 0, columns_);
  }
}

void Screen::Apply(const std::string& output) {
  for (const char byte : output) {
    if (!pending_.empty() && pending_[0] == kEscape) {
      pending_ += byte;
      if (IsWhole(pending_)) {
        if (pending_[1] == '[') {
          Control(pending_.back(), pending_.substr(2, pending_.size() - 3));
        }
        pending_.clear();
      }
      continue;
    }
    if (!pending_.empty()) {  // inside a UTF-8 character
      if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) {
        pending_ += byte;
        if (pending_.size() == CharacterLength(static_cast<unsigned char>(pending_[0]))) {
          const long point = CodePoint(pending_);
          Put(point < 0 ? kReplacement : pending_, IsWide(point));
          pending_.clear();
        }
        continue;
      }
      Put(kReplacement, false);  // cut short: the byte starts something else
      pending_.clear();
    }
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '\r') {
      column_ = 0;
    } else if (byte == '\n') {
      LineEnd();
    } else if (byte == '\b') {
      column_ = std::max(0, column_ - 1);
    } else if (byte == '\t') {
      column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
    } else if (byte == kEscape || CharacterLength(code) > 1) {
      pending_ = byte;  // the start of an escape sequence or of a character
    } else if (code < 0x20 || code == 0x7F) {
      // a bell or another control that shows nothing
    } else {
      Put(CharacterLength(code) == 1 ? std::string(1, byte) : kReplacement, false);
    }
  }
}

std::string Screen::Line(int row) const {
  std::string line;
  for (const Cell& cell : cells_[static_cast<std::size_t>(row)]) {
    line += cell.text;
  }
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::vector<std::string> Screen::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(rows_));
  for (int row = 0; row < rows_; ++row) {
    lines.push_back(Line(row));
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

int Screen::Width(int row) const {
  const std::vector<Cell>& cells = cells_[static_cast<std::size_t>(row)];
  int width = 0;
  for (int column = 0; column < columns_; ++column) {
    if (cells[static_cast<std::size_t>(column)].text != " ") {
      width = column + 1;
    }
  }
  return width;
}

// Writes one character at the cursor, on the next row if it does not fit in
// this one. A character written over half of a full-width one blanks the
// other half.
void Screen::Put(const std::string& character, bool wide) {
  const int width = wide ? 2 : 1;
  if (column_ + width > columns_) {
    column_ = 0;
    LineEnd();
  }
  std::vector<Cell>& row = cells_[static_cast<std::size_t>(row_)];
  for (int column = column_; column < column_ + width; ++column) {
    auto at = static_cast<std::size_t>(column);
    if (row[at].wide && at + 1 < row.size()) {
      row[at + 1] = {" ", false};
    } else if (row[at].text.empty() && at > 0) {
      row[at - 1] = {" ", false};
    }
  }
  row[static_cast<std::size_t>(column_)] = {character, wide};
  if (wide) {
    row[static_cast<std::size_t>(column_) + 1] = {"", false};
  }
  column_ += width;
}

// Moves the cursor down a row, scrolling the screen up at its bottom.
void Screen::LineEnd() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.emplace_back(static_cast<std::size_t>(columns_));
  EraseCells(rows_ - 1, 0, columns_);
}

// Applies the control sequence ESC "[" `parameters` `final`: cursor moves
// and erasures. Modes (a "?" first) and anything else are passed over.
void Screen::Control(char final, const std::string& parameters) {
  if (!parameters.empty() && parameters[0] == '?') {
    return;
  }
  const int count = Number(parameters, 0, 1);
  const int mode = Number(parameters, 0, 0);
  switch (final) {
  case 'H':
  case 'f':
    row_ = Number(parameters, 0, 1) - 1;
    column_ = Number(parameters, 1, 1) - 1;
    break;
  case 'A':
    row_ -= count;
    break;
  case 'B':
    row_ += count;
    break;
  case 'C':
    column_ += count;
    break;
  case 'D':
    column_ -= count;
    break;
  case 'G':
    column_ = count - 1;
    break;
  case 'd':
    row_ = count - 1;
    break;
  case 'K':
    EraseCells(row_, mode == 0 ? column_ : 0, mode == 1 ? column_ + 1 : columns_);
    break;
  case 'J':
    for (int row = 0; row < rows_; ++row) {
      if (mode >= 2 || (mode == 0 && row > row_) || (mode == 1 && row < row_)) {
        EraseCells(row, 0, columns_);
      }
    }
    if (mode == 0) {
      EraseCells(row_, column_, columns_);
    } else if (mode == 1) {
      EraseCells(row_, 0, column_ + 1);
    }
    break;
  default:
    break;
  }
  row_ = std::clamp(row_, 0, rows_ - 1);
  column_ = std::clamp(column_, 0, columns_ - 1);
}

void Screen::EraseCells(int row, int from, int to) {
  std::vector<Cell>& cells = cells_[static_cast<std::size_t>(row)];
  for (int column = std::max(0, from); column < std::min(to, columns_); ++column) {
    cells[static_cast<std::size_t>(column)] = {" ", false};
  }
}

// The `index`th of the ";"-separated numbers in `parameters`, or `otherwise`
// where it is missing or 0.
int Screen::Number(const std::string& parameters, std::size_t index, int otherwise) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = parameters.find(';', start);
    if (start == std::string::npos) {
      return otherwise;
    }
    ++start;
  }
  const int number = std::atoi(parameters.c_str() + start);
  return number > 0 ? number : otherwise;
}
