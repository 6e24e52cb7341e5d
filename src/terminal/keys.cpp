// Key decoding: what a Linux terminal (or a piped DOS key script) sends,
// turned into key events with PC scan codes for extended keys.
#include "terminal/keys.h"

#include <string>

#include "terminal/console.h"
#include "text/cp437.h"

namespace lamso5::terminal {
namespace {

// Wait for the rest of an escape sequence; a terminal sends it at once.
constexpr int SequenceTimeoutMs = 50;
constexpr int MaxSequenceLength = 16;

// A key, or none when the bytes read were dropped.
using MaybeKey = std::optional<KeyEvent>;
constexpr MaybeKey ordinary(int code) { return characterKey(code); }
constexpr MaybeKey extended(int code) { return extendedKey(code); }

// Function keys F1 to F4 by the final letter P to S.
MaybeKey functionKeyByLetter(int letter) {
  if (letter >= 'P' && letter <= 'S') return extended(key::F1 + (letter - 'P'));
  return std::nullopt;
}

// Final letters common to ESC [ and ESC O, whatever the modifiers.
MaybeKey keyByFinalLetter(int letter) {
  switch (letter) {
    case 'A': return extended(key::Up);
    case 'B': return extended(key::Down);
    case 'C': return extended(key::Right);
    case 'D': return extended(key::Left);
    case 'H': return extended(key::Home);
    case 'F': return extended(key::End);
    case 'Z': return extended(key::ShiftTab);
    default: return functionKeyByLetter(letter);
  }
}

// ESC [ n ~ (VT220, xterm, rxvt): editing keys and F1 to F12.
MaybeKey keyByTildeNumber(int n) {
  switch (n) {
    case 1: case 7: return extended(key::Home);
    case 2: return extended(key::Insert);
    case 3: return extended(key::Delete);
    case 4: case 8: return extended(key::End);
    case 5: return extended(key::PageUp);
    case 6: return extended(key::PageDown);
    case 11: case 12: case 13: case 14: case 15: return extended(key::F1 + (n - 11));
    case 17: case 18: case 19: case 20: case 21: return extended(64 + (n - 17));  // F6-F10
    case 23: return extended(133);  // F11
    case 24: return extended(134);  // F12
    default: return std::nullopt;
  }
}

// The parameter bytes and final byte of ESC [ ... or ESC O ...; returns the
// first parameter (0 when none) and the final byte, or final -1 when the
// sequence broke off.
struct Sequence {
  int firstParameter = 0;
  int final = -1;
};

Sequence readSequenceBody(Console& console) {
  Sequence seq;
  bool inFirst = true;
  for (int i = 0; i < MaxSequenceLength; ++i) {
    int b = console.readByte(SequenceTimeoutMs);
    if (b < 0) return seq;
    if (b >= 0x40 && b <= 0x7E) {
      seq.final = b;
      return seq;
    }
    if (b >= '0' && b <= '9' && inFirst) {
      seq.firstParameter = seq.firstParameter * 10 + (b - '0');
      if (seq.firstParameter > 999) seq.firstParameter = 999;
    } else if (b == ';') {
      inFirst = false;
    } else if (b < 0x20 || b > 0x3F) {
      return seq;  // not part of a control sequence
    }
  }
  return seq;
}

MaybeKey decodeControlSequence(Console& console) {
  Sequence seq = readSequenceBody(console);
  if (seq.final < 0) return std::nullopt;
  if (seq.final == '[') {  // Linux console F1 to F5: ESC [ [ A..E
    int b = console.readByte(SequenceTimeoutMs);
    if (b >= 'A' && b <= 'E') return extended(key::F1 + (b - 'A'));
    return std::nullopt;
  }
  if (seq.final == '~') return keyByTildeNumber(seq.firstParameter);
  return keyByFinalLetter(seq.final);
}

MaybeKey decodeEscape(Console& console) {
  int b = console.readByte(SequenceTimeoutMs);
  if (b < 0 || b == key::Escape) return ordinary(key::Escape);
  if (b == '[' || b == 'O') return decodeControlSequence(console);
  return std::nullopt;  // Alt with a key, or noise: dropped
}

}  // namespace

int KeyDecoder::nextByte(Console& console) {
  if (pending_ >= 0) {
    int b = pending_;
    pending_ = -1;
    return b;
  }
  return console.readByte();
}

// A UTF-8 sequence of a character in the PC set gives its code; any other
// character is dropped. An invalid sequence is taken as code page 437 bytes,
// the way a DOS key script would send them.
std::optional<KeyEvent> KeyDecoder::readMultibyte(Console& console, int lead) {
  int length = lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : 2);
  char32_t value = static_cast<char32_t>(lead & (0x3F >> (length - 1)));
  for (int i = 1; i < length; ++i) {
    int b = console.readByte(SequenceTimeoutMs);
    if (b < 0x80 || b > 0xBF) {
      pending_ = b;  // -1 when nothing came
      return ordinary(lead);
    }
    value = (value << 6) | static_cast<char32_t>(b & 0x3F);
  }
  int code = text::unicodeToCp437(value);
  return code >= 128 ? ordinary(code) : std::nullopt;
}

KeyEvent KeyDecoder::read(Console& console) {
  for (;;) {
    int b = nextByte(console);
    bool followsCr = afterCarriageReturn_;
    afterCarriageReturn_ = (b == '\r');
    MaybeKey event;
    if (b == 0) {
      event = extended(nextByte(console));
    } else if (b == key::Escape) {
      event = decodeEscape(console);
    } else if (b == '\r') {
      event = ordinary(key::Enter);
    } else if (b == '\n') {
      if (!followsCr) event = ordinary(key::Enter);
    } else if (b == 127) {
      event = ordinary(key::Backspace);
    } else if (b >= 0xC2 && b <= 0xF4) {
      event = readMultibyte(console, b);
    } else {
      event = ordinary(b);
    }
    if (event) return *event;
  }
}

KeyEvent decodeKey(Console& console) {
  KeyDecoder decoder;
  return decoder.read(console);
}

}  // namespace lamso5::terminal
