// The terminal operations the screens and dialogs are written with: key
// reads with and without echo, line reads, the ANSI cursor and attribute
// sequences, console records, pauses and the display of a screen image.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "terminal/keys.h"
#include "terminal/screen_image.h"
#include "textio/record_writer.h"

namespace lamso5::terminal {

class Terminal {
 public:
  explicit Terminal(Console& console);

  Console& console() { return console_; }
  // Console records: carriage control applies (see textio/record_writer.h).
  textio::RecordWriter& records() { return records_; }

  // Echoes an ordinary key at the cursor (as writeChar would); an extended
  // key is echoed as two blanks, the two cells DOS showed for it.
  KeyEvent readKeyEcho();
  KeyEvent readKeyNoEcho();
  // One typed line, echoed and editable with Backspace, ended by Enter; at
  // most maxLength characters are kept. Enter ends the console record left
  // open by the prompt and returns the cursor to column 1 of the typed line,
  // so the next record (an empty one gives a blank line) starts below it.
  std::string readLine(int maxLength);

  // ESC [ 2 J, then ESC [ 0 1 ; 0 1 H: the cursor goes home as it does on
  // the PC console (other ANSI terminals leave it where it was).
  void clearScreen();
  void eraseToEndOfLine();                 // ESC [ K
  void moveCursor(int row, int column);    // ESC [ rr ; cc H
  void saveCursor();                       // ESC [ s
  void restoreCursor();                    // ESC [ u
  void setAttribute(int n);                // ESC [ nn m
  // One code page 437 byte: BS, BEL, CR and LF act on the cursor, every
  // other byte is written as its UTF-8 glyph (one cell).
  void writeChar(int c);
  void write(std::string_view bytes);      // raw bytes, no record handling
  void pause(double units) { console_.pause(units); }

  // Puts the image on rows 1 to 22; the cursor position and the attribute
  // for later text are as before. Written to the console in one call.
  void showScreenImage(const ScreenImage& image);

 private:
  Console& console_;
  textio::RecordWriter records_;
  KeyDecoder keys_;
  // The attributes set since the last setAttribute(0), to restore them
  // after a screen image has been drawn in its own colours.
  std::array<int, 8> activeAttributes_{};
  int activeCount_ = 0;
};

}  // namespace lamso5::terminal
