// The terminal operations: ANSI sequences with two-digit parameters, key
// reads with echo, line reads and the rendering of a screen image.
#include "terminal/terminal.h"

#include <algorithm>
#include <optional>

#include "text/cp437.h"

namespace lamso5::terminal {
namespace {

// For 0 to 99 only: 7 gives "07", while 100 would give a colon and a zero and spoil the sequence.
void appendTwoDigits(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

std::string attributeSequence(int n) {
  std::string s = "\x1b[";
  appendTwoDigits(s, n);
  s += 'm';
  return s;
}

std::string cursorSequence(int row, int column) {
  std::string s = "\x1b[";
  appendTwoDigits(s, row);
  s += ';';
  appendTwoDigits(s, column);
  s += 'H';
  return s;
}

// Four codes go out raw because they act on the cursor or the bell. Other control codes become
// glyphs, so an echoed ESC cannot start a terminal sequence.
std::string charBytes(int c) {
  auto byte = static_cast<std::uint8_t>(c);
  if (byte == 7 || byte == 8 || byte == 10 || byte == 13) return std::string(1, static_cast<char>(byte));
  return text::cp437ToUtf8(byte);
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey)
// to ANSI colour numbers.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// SGR for a PC attribute: bright foregrounds as 90-97, blink as 5.
std::string pcAttributeSequence(std::uint8_t attribute) {
  // Attribute 0x31 gives parameters 0;34;46, and 0x09 gives 0;94;40. The leading 0 clears what the
  // previous stretch set, blink included.
  int fg = attribute & 0x07;
  bool bright = attribute & 0x08;
  int bg = (attribute >> 4) & 0x07;
  std::string s = "\x1b[0;";
  s += std::to_string((bright ? 90 : 30) + AnsiColour[fg]);
  s += ';';
  s += std::to_string(40 + AnsiColour[bg]);
  if (attribute & 0x80) s += ";5";
  s += 'm';
  return s;
}

}  // namespace

bool ScreenTranscript::writeBytes(std::string_view bytes) {
  if (complete_) {
    // Part of a screen would redraw wrongly, so past the limit everything is dropped and nothing
    // more is kept until the next restart. The console still gets the bytes.
    if (bytes_.size() + bytes.size() > Limit) {
      complete_ = false;
      bytes_.clear();
      bytes_.shrink_to_fit();
    } else {
      bytes_.append(bytes);
    }
  }
  return console_.writeBytes(bytes);
}

void ScreenTranscript::restart(std::string_view start) {
  bytes_.assign(start);
  complete_ = true;
}

Terminal::Terminal(Console& console)
    : console_(console), transcript_(console), records_(transcript_, text::Carriage::Device) {
  // The listener holds this object's address, so the terminal must not move and the destructor has
  // to remove the listener.
  console_.setResizeListener([this] { redraw(); });
}

Terminal::~Terminal() { console_.setResizeListener({}); }

// A reset, then the active attributes with the oldest first: after 1 and 33 it sends 00, 01 and
// 33.
std::string Terminal::attributeRestore() const {
  std::string s = attributeSequence(0);
  for (int i = 0; i < activeCount_; ++i) s += attributeSequence(activeAttributes_[i]);
  return s;
}

void Terminal::warnIfTooSmall() {
  // Set before the size is known, so a console that cannot tell its size is asked only once per
  // clear.
  sizeChecked_ = true;
  const std::optional<ScreenSize> size = console_.screenSize();
  if (!size || (size->rows >= FullScreen.rows && size->columns >= FullScreen.columns)) return;
  const std::string text = " THE WINDOW IS " + std::to_string(size->columns) + " x " + std::to_string(size->rows) +
                           ": LAMSO5 NEEDS 80 x 25, SO ITS SCREENS ARE CUT ";
  // Goes straight to the console and past the transcript, so that a redraw does not replay an
  // outdated notice.
  console_.writeBytes("\x1b[s" + cursorSequence(1, 1) + "\x1b[0;7m" + text + attributeRestore() + "\x1b[u");
}

void Terminal::redraw() {
  if (transcript_.complete()) {
    // A copy, since the transcript must stay whole for later redraws. It is sent directly to the
    // console; through write it would be appended to itself. The notice follows, because the
    // replay begins with a clear that would wipe it.
    std::string again = transcript_.bytes();
    std::erase(again, static_cast<char>(key::Bell));  // the bells rang once
    console_.writeBytes(again);
  }
  warnIfTooSmall();
}

KeyEvent Terminal::readKey() {
  // Checked at the first key read after a clear, when the screen has been drawn and the notice is
  // not overwritten by it.
  if (!sizeChecked_) warnIfTooSmall();
  return keys_.read(console_);
}

KeyEvent Terminal::readKeyNoEcho() { return readKey(); }

KeyEvent Terminal::readKeyEcho() {
  KeyEvent k = readKey();
  if (!k.extended) {
    writeChar(k.code);
  } else {
    write("  ");
  }
  return k;
}

std::string Terminal::readLine(int maxLength) {
  std::string line;
  for (;;) {
    KeyEvent k = readKey();
    // An extended key carries a scan code, which would otherwise enter the line as a character.
    if (k.extended) continue;
    if (k.code == key::Enter) {
      // Enter ends the record the prompt left open, so the next record
      // starts a new line, and echoes as a carriage return only, as DOS
      // buffered keyboard input does.
      records_.finish();
      write("\r");
      return line;
    }
    if (k.code == key::Backspace) {
      // On an empty line nothing is erased, so Backspace cannot eat into the prompt.
      if (!line.empty()) {
        line.pop_back();
        write("\b \b");
      }
    } else if (k.code >= 32 && static_cast<int>(line.size()) < maxLength) {
      // The line keeps the code page 437 byte while the screen gets its UTF-8 glyph. One byte is
      // one cell, which is why a single blank erases it.
      line += static_cast<char>(k.code);
      writeChar(k.code);
    }
  }
}

void Terminal::clearScreen() {
  const std::string clear = "\x1b[2J" + cursorSequence(1, 1);
  console_.writeBytes(clear);
  // A redraw starts from the attributes in force here.
  transcript_.restart(attributeRestore() + clear);
  sizeChecked_ = false;
}
void Terminal::eraseToEndOfLine() { write("\x1b[K"); }
void Terminal::moveCursor(int row, int column) { write(cursorSequence(row, column)); }
void Terminal::saveCursor() { write("\x1b[s"); }
void Terminal::restoreCursor() { write("\x1b[u"); }

void Terminal::setAttribute(int n) {
  write(attributeSequence(n));
  if (n == 0) {
    activeCount_ = 0;
    return;
  }
  auto end = activeAttributes_.begin() + activeCount_;
  if (std::find(activeAttributes_.begin(), end, n) != end) return;
  if (activeCount_ == static_cast<int>(activeAttributes_.size())) {
    // With eight held, a ninth different attribute pushes out the oldest: the rotation moves it to
    // the end, and the lower count frees that slot.
    std::rotate(activeAttributes_.begin(), activeAttributes_.begin() + 1, activeAttributes_.end());
    --activeCount_;
  }
  activeAttributes_[activeCount_++] = n;
}

void Terminal::writeChar(int c) { write(charBytes(c)); }

// Passing through the transcript is what lets a redraw repeat these bytes.
void Terminal::write(std::string_view bytes) { transcript_.writeBytes(bytes); }

void Terminal::showScreenImage(const ScreenImage& image) {
  std::string out = "\x1b[s";
  out.reserve(ImageRows * ImageColumns * 12);
  for (int row = 1; row <= ImageRows; ++row) {
    // Each row is positioned explicitly, so the result does not depend on how the terminal wraps
    // after column 80.
    out += cursorSequence(row, 1);
    // No attribute byte equals -1, so the first cell of each row sends its colours; after that
    // only a change does.
    int current = -1;
    for (int column = 1; column <= ImageColumns; ++column) {
      int attribute = image.attribute(row, column);
      if (attribute != current) {
        out += pcAttributeSequence(static_cast<std::uint8_t>(attribute));
        current = attribute;
      }
      out += text::cp437ToUtf8(image.character(row, column));
    }
  }
  out += "\x1b[u";
  // The image's colour sequences begin with a reset, which also ended the caller's attributes.
  out += attributeRestore();
  write(out);
}

}  // namespace lamso5::terminal
