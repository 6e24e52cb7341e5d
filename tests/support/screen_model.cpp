// The terminal model behind the screen assertions of the tests.
#include "support/screen_model.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/cp437.h"

namespace lamso5::testsupport {
namespace {

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan,
// white) to PC colour order.
constexpr std::uint8_t pcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Starts with one 0 and adds another at each semicolon, so the result is never empty and p[0] can
// be read unchecked: "" gives {0}, "1;31" gives {1, 31}. Other characters are skipped.
std::vector<int> parseParameters(std::string_view s) {
  std::vector<int> values{0};
  for (char c : s) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int.
      values.back() = std::min(values.back() * 10 + (c - '0'), 9999);
    }
  }
  return values;
}

}  // namespace

ScreenModel::ScreenModel() = default;

// The parser state lives in members, so an escape sequence or a UTF-8 character may be split
// between two calls, as happens when output arrives in blocks.
void ScreenModel::feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (state_ == 1) {
      if (b == '[') {
        state_ = 2;
        parameters_.clear();
      } else {
        state_ = 0;  // other escapes are not used by the program
      }
      continue;
    }
    if (state_ == 2) {
      // A byte in this range ends the sequence and names its command; bytes before it are
      // collected as parameters.
      if (b >= 0x40 && b <= 0x7E) {
        state_ = 0;
        controlSequence(parameters_, static_cast<char>(b));
      } else {
        parameters_ += static_cast<char>(b);
      }
      continue;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3 and ends as (3 << 6) | 0x29 =
    // 0xE9, which is then drawn.
    if (utf8Remaining_ > 0 && (b & 0xC0) == 0x80) {
      utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
      if (--utf8Remaining_ == 0) put(utf8Value_);
      continue;
    }
    // Any other byte abandons an unfinished character and is handled in its own right.
    utf8Remaining_ = 0;
    switch (b) {
      case 27: state_ = 1; break;
      case '\r': column_ = 1; pendingWrap_ = false; break;
      case '\n': case '\f': case '\v': lineFeed(); break;
      case '\b':
        if (column_ > 1 && !pendingWrap_) --column_;
        pendingWrap_ = false;
        break;
      case '\t': column_ = std::min(Columns, (column_ + 8) / 8 * 8 + 1); pendingWrap_ = false; break;
      case 7: ++bells_; break;
      default:
        if (b < 32) break;
        decodeText(b);
    }
  }
}

void ScreenModel::decodeText(unsigned char b) {
  if (b < 0x80) {
    put(b);
  } else if (b >= 0xC0 && b < 0xF8) {
    utf8Remaining_ = b >= 0xF0 ? 3 : (b >= 0xE0 ? 2 : 1);
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 bytes to follow.
    utf8Value_ = b & (0x3F >> utf8Remaining_);
  } else {
    // A stray continuation byte or an impossible lead byte shows as the replacement character.
    put(U'\uFFFD');
  }
}

void ScreenModel::put(char32_t c) {
  // The wrap owed from column 80 is made only now, so filling the last cell of row 25 does not
  // scroll by itself.
  if (pendingWrap_) {
    pendingWrap_ = false;
    column_ = 1;
    lineFeed();
  }
  Cell& cell = at(row_, column_);
  cell.ch = c;
  cell.attribute = attribute_;
  // Swaps the two colours but leaves the bright and blink bits in place: 0x1E is stored as 0x69.
  // attribute_ itself stays unswapped, so code 27 needs no undoing.
  if (inverse_) cell.attribute = static_cast<std::uint8_t>((attribute_ & 0x88) | ((attribute_ & 0x07) << 4) | ((attribute_ >> 4) & 0x07));
  cell.underline = underline_;
  if (column_ == Columns) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void ScreenModel::lineFeed() {
  pendingWrap_ = false;
  if (row_ < Rows) {
    ++row_;
    return;
  }
  // Moves rows 2 to 25 up by one; the ranges overlap, which a forward move allows as the target
  // lies first. The column is kept.
  std::move(cells_.begin() + Columns, cells_.end(), cells_.begin());
  eraseCells(Rows, 1, Columns);
}

void ScreenModel::eraseCells(int row, int first, int last) {
  // Erased cells take the current background, as on xterm.
  auto erased = static_cast<std::uint8_t>((attribute_ & 0x70) | 0x07);
  for (int c = first; c <= last; ++c) at(row, c) = Cell{U' ', erased, false};
}

void ScreenModel::controlSequence(std::string_view parameters, char final) {
  std::vector<int> p = parseParameters(parameters);
  switch (final) {
    case 'J':
      if (p[0] == 2)
        for (int r = 1; r <= Rows; ++r) eraseCells(r, 1, Columns);
      break;
    case 'K': eraseCells(row_, column_, Columns); break;
    case 'H': case 'f':
      // A missing or zero parameter means 1, and larger values stop at the edge: "0;200" goes to
      // row 1, column 80.
      row_ = std::clamp(p[0] == 0 ? 1 : p[0], 1, Rows);
      column_ = std::clamp(p.size() > 1 && p[1] != 0 ? p[1] : 1, 1, Columns);
      pendingWrap_ = false;
      break;
    case 's': savedRow_ = row_; savedColumn_ = column_; break;
    case 'u': row_ = savedRow_; column_ = savedColumn_; pendingWrap_ = false; break;
    case 'm': selectGraphicRendition(parameters); break;
    default: break;
  }
}

void ScreenModel::selectGraphicRendition(std::string_view parameters) {
  for (int n : parseParameters(parameters)) {
    // The attribute is split and rejoined for every number, so codes build on one another: from
    // 0x07, "1;31" gives 0x0F and then 0x0C. Backgrounds 100-107 come out like 40-47, because bit
    // 7 means blink.
    auto fg = attribute_ & 0x0F, bg = attribute_ & 0x70, blink = attribute_ & 0x80;
    if (n == 0) {
      attribute_ = 0x07;
      underline_ = inverse_ = false;
      continue;
    }
    if (n == 1) fg |= 0x08;
    else if (n == 22) fg &= 0x07;
    else if (n == 4) underline_ = true;
    else if (n == 24) underline_ = false;
    else if (n == 5) blink = 0x80;
    else if (n == 25) blink = 0;
    else if (n == 7) inverse_ = true;
    else if (n == 27) inverse_ = false;
    else if (n >= 30 && n <= 37) fg = (fg & 0x08) | pcColour[n - 30];
    else if (n == 39) fg = (fg & 0x08) | 0x07;
    else if (n >= 40 && n <= 47) bg = pcColour[n - 40] << 4;
    else if (n == 49) bg = 0;
    else if (n >= 90 && n <= 97) fg = 0x08 | pcColour[n - 90];
    else if (n >= 100 && n <= 107) bg = pcColour[n - 100] << 4;
    attribute_ = static_cast<std::uint8_t>(fg | bg | blink);
  }
}

// These accessors do no range check: row must be 1 to 25 and column 1 to 80.
char32_t ScreenModel::character(int row, int column) const { return at(row, column).ch; }
std::string ScreenModel::cell(int row, int column) const { return text::utf8(character(row, column)); }
std::uint8_t ScreenModel::attribute(int row, int column) const { return at(row, column).attribute; }
bool ScreenModel::underlined(int row, int column) const { return at(row, column).underline; }

std::string ScreenModel::text(int row, int column, int length) const {
  std::string s;
  // Stops at column 80 instead of running on into the next row; length counts cells, not bytes.
  for (int c = column; c < column + length && c <= Columns; ++c) s += cell(row, c);
  return s;
}

std::string ScreenModel::rowText(int row) const { return text(row, 1, Columns); }

std::string ScreenModel::rowTrimmed(int row) const {
  std::string s = rowText(row);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Searches row by row, so text that wraps onto the next row is not found.
std::pair<int, int> ScreenModel::find(std::string_view wanted) const {
  for (int r = 1; r <= Rows; ++r) {
    std::string line = rowText(r);
    auto pos = line.find(wanted);
    if (pos == std::string::npos) continue;
    // Count the cells before the match (UTF-8 continuation bytes excluded).
    int column = 1;
    // The match position is in bytes: behind a three-byte box character and a blank it is 4, but
    // the column is 3.
    for (std::size_t i = 0; i < pos; ++i)
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return {r, column};
  }
  return {0, 0};
}

std::string ScreenModel::dump() const {
  std::string s;
  for (int r = 1; r <= Rows; ++r) {
    char label[16];  // room for any int, as the compiler cannot always see r's range
    std::snprintf(label, sizeof label, "%2d|", r);
    s += label + rowTrimmed(r) + "\n";
  }
  return s;
}

}  // namespace lamso5::testsupport
