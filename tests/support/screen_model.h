// An 80x25 model of the terminal the program draws on: feed it the bytes
// written to the console and ask what a user would see, cell by cell.
//
// It applies what the program sends: ESC [ 2 J (clear, cursor stays, as on
// xterm), ESC [ K, ESC [ r ; c H (and ESC [ H), ESC [ s, ESC [ u, SGR
// (ESC [ n ; ... m: 0, 1 bold = bright foreground, 4 underline, 5 blink,
// 7 inverse, 22, 24, 25, 27, 30-37, 39, 40-47, 49, 90-97, 100-107), CR, LF,
// FF (a line feed, as xterm does), BS, TAB, BEL (counted), UTF-8 text, and
// scrolls up at the bottom. A character written in column 80 leaves the
// cursor there until the next character wraps it, as a real terminal does.
// Rows and columns are 1-based; attributes are PC attribute bytes (low
// nibble foreground with bit 3 bright, bits 4-6 background, bit 7 blink).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lamso5::testsupport {

class ScreenModel {
 public:
  static constexpr int Rows = 25;
  static constexpr int Columns = 80;

  ScreenModel();
  void feed(std::string_view bytes);

  char32_t character(int row, int column) const;
  std::string cell(int row, int column) const;  // the character as UTF-8
  std::uint8_t attribute(int row, int column) const;
  bool underlined(int row, int column) const;
  std::string rowText(int row) const;                        // all 80 cells
  std::string rowTrimmed(int row) const;                     // trailing blanks dropped
  std::string text(int row, int column, int length) const;  // UTF-8
  // First position of text on the screen (row, column), or {0, 0}.
  std::pair<int, int> find(std::string_view text) const;
  bool contains(std::string_view text) const { return find(text).first != 0; }
  std::string dump() const;  // the 25 rows, for failure messages

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  std::uint8_t currentAttribute() const { return attribute_; }
  int bellCount() const { return bells_; }

 private:
  struct Cell {
    char32_t ch = U' ';
    std::uint8_t attribute = 0x07;
    bool underline = false;
  };
  void put(char32_t c);
  void lineFeed();
  void eraseCells(int row, int first, int last);
  void controlSequence(std::string_view parameters, char final);
  void selectGraphicRendition(std::string_view parameters);
  void decodeText(unsigned char byte);
  Cell& at(int row, int column) { return cells_[(row - 1) * Columns + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells_[(row - 1) * Columns + (column - 1)]; }

  std::array<Cell, Rows * Columns> cells_{};
  int row_ = 1, column_ = 1;
  bool pendingWrap_ = false;
  int savedRow_ = 1, savedColumn_ = 1;
  std::uint8_t attribute_ = 0x07;
  bool underline_ = false;
  bool inverse_ = false;
  int bells_ = 0;
  // Parser state: 0 text, 1 after ESC, 2 inside ESC [.
  int state_ = 0;
  std::string parameters_;
  char32_t utf8Value_ = 0;
  int utf8Remaining_ = 0;
};

}  // namespace lamso5::testsupport
