// The terminal operations the screens and dialogs are written with: key
// reads with and without echo, line reads, the ANSI cursor and attribute
// sequences, console records, pauses and the display of a screen image.
// Everything written since the screen was last cleared is kept, so that
// the screen can be drawn again after the window was resized; a window
// smaller than 80 x 25 is named on the top row while a key is awaited.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "terminal/keys.h"
#include "terminal/screen_image.h"
#include "text/record_writer.h"

namespace lamso5::terminal {

// What was written since the last clear of the screen, passed on to the
// console as it comes; the records write through it too.
class ScreenTranscript : public text::ByteSink {
 public:
  explicit ScreenTranscript(Console& console) : console_(console) {}
  bool writeBytes(std::string_view bytes) override;
  // Starts again with the bytes that set up a cleared screen.
  void restart(std::string_view start);
  // Whether all since the clear is kept (a screen beyond the limit is not).
  bool complete() const { return complete_; }
  const std::string& bytes() const { return bytes_; }

 private:
  static constexpr std::size_t Limit = 1 << 20;
  Console& console_;
  std::string bytes_;
  bool complete_ = false;
};

class Terminal {
 public:
  explicit Terminal(Console& console);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Console& console() { return console_; }
  // Console records: carriage control applies (see text/record_writer.h).
  text::RecordWriter& records() { return records_; }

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
  KeyEvent readKey();
  std::string attributeRestore() const;
  // Draws the screen again from the transcript after a resize.
  void redraw();
  // Names a window smaller than 80 x 25 on row 1, in reverse video, and
  // leaves the cursor and attributes as they were. Not part of the screen:
  // a redraw shows it again only while the window is still too small.
  void warnIfTooSmall();

  Console& console_;
  ScreenTranscript transcript_;
  text::RecordWriter records_;
  bool sizeChecked_ = false;  // since the last clear
  KeyDecoder keys_;
  // The attributes set since the last setAttribute(0), to restore them
  // after a screen image has been drawn in its own colours.
  std::array<int, 8> activeAttributes_{};
  int activeCount_ = 0;
};

}  // namespace lamso5::terminal
