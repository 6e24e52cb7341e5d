// Key events: an ordinary key with its character code, or an extended key
// (function, cursor or editing key) with its PC scan code. What a Linux
// terminal sends is decoded here into those events.
#pragma once

#include <optional>

namespace lamso5::terminal {

class Console;

struct KeyEvent {
  bool extended = false;  // true: `code` is a scan code, not a character
  int code = 0;
  bool operator==(const KeyEvent&) const = default;

  // The ordinary key of this character code.
  constexpr bool isCharacter(int c) const { return !extended && code == c; }
  // The extended key of this scan code.
  constexpr bool isExtendedKey(int scanCode) const { return extended && code == scanCode; }
};

constexpr KeyEvent characterKey(int code) { return {false, code}; }
constexpr KeyEvent extendedKey(int scanCode) { return {true, scanCode}; }

namespace key {
inline constexpr int Bell = 7;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Backspace = 8;
inline constexpr int CtrlF = 6;
inline constexpr int Escape = 27;
inline constexpr int F1 = 59;  // scan codes of extended keys
inline constexpr int F2 = 60;
inline constexpr int Up = 72, Down = 80, Left = 75, Right = 77;
inline constexpr int Home = 71, End = 79, PageUp = 73, PageDown = 81;
inline constexpr int Insert = 82, Delete = 83;
inline constexpr int ShiftTab = 15;
}  // namespace key

// Reads one key from the console, decoding escape sequences: F1/F2 in their
// xterm, VT220, Linux console and rxvt forms, the cursor and editing keys,
// DEL and Ctrl-H to Backspace, CR and LF to Enter, a lone ESC to 27.
// A 0 byte and the byte after it are the DOS form of an extended key. UTF-8
// input of a character of the PC set gives its code page 437 code; other
// multibyte characters and unknown sequences are dropped.
KeyEvent decodeKey(Console& console);

// The same decoding with the little memory that needs: a byte read ahead
// (after an invalid UTF-8 lead byte) and the LF of a CR LF pair, which
// together are one Enter. Terminal reads every key through one of these.
class KeyDecoder {
 public:
  KeyEvent read(Console& console);

 private:
  int nextByte(Console& console);
  std::optional<KeyEvent> readMultibyte(Console& console, int lead);
  int pending_ = -1;
  bool afterCarriageReturn_ = false;
};

}  // namespace lamso5::terminal
