// A terminal's screen as a person sees it: a grid of character cells that
// text, line ends and the cursor and erase sequences of a terminal's output
// are applied to. A full-width character takes two cells, as on a real
// terminal, so the columns of a box can be checked. Colours, titles and
// modes change nothing a test reads, and are passed over.
#pragma once

#include <string>
#include <vector>

class Screen {
public:
  Screen(int rows, int columns);

  // Applies `output`, UTF-8 text with escape sequences, from where the last
  // call left off; a character cut between two calls is taken whole. A byte
  // that is not UTF-8 shows as U+FFFD.
  void Apply(const std::string& output);

  // What row `row` shows, in UTF-8, without the blanks at its end.
  std::string Line(int row) const;
  // Every row's Line, top to bottom, without the empty rows at the bottom.
  std::vector<std::string> Lines() const;
  // How many cells of row `row` are in use, up to its last non-blank one.
  int Width(int row) const;

private:
  // One cell: the character that starts in it, or empty in the right half
  // of a full-width character and in a blank.
  struct Cell {
    std::string text;
    bool wide = false;
  };

  void Put(const std::string& character, bool wide);
  void LineEnd();
  void Control(char final, const std::string& parameters);
  void EraseCells(int row, int from, int to);
  int Number(const std::string& parameters, std::size_t index, int otherwise) const;

  int rows_;
  int columns_;
  std::vector<std::vector<Cell>> cells_;
  int row_ = 0;
  int column_ = 0;
  std::string pending_;  // an escape sequence or a character not yet whole
};
