// The field readers: key rules for the first key, the numeric editing loop,
// the error answer (bell, blanked field, bell) and the text field.
#include "forms/field_readers.h"

#include <string>

#include "forms/number_parser.h"
#include "terminal/keys.h"

namespace lamso5::forms {

namespace {

constexpr int Bell = terminal::key::Bell;
constexpr int Blank = ' ';

// What a text field takes: characters that show as themselves, not the
// control codes (Tab, Escape, Ctrl-F ...) and no extended key, whose scan
// code is no character.
bool isTextCharacter(const terminal::KeyEvent& key) { return !key.extended && key.code >= ' '; }

bool isAllowed(int code, bool isReal) {
  if (code >= '0' && code <= '9') return true;
  if (code == '+' || code == '-') return true;
  return isReal && code == '.';
}

// Backspace, blank, backspace: erases the cell left of the cursor and
// leaves the cursor on it.
void eraseLeft(terminal::Terminal& t) {
  t.writeChar(terminal::key::Backspace);
  t.writeChar(Blank);
  t.writeChar(terminal::key::Backspace);
}

int clampWidth(int width) {
  return width < 1 ? 1 : (width > MaxFieldWidth ? MaxFieldWidth : width);
}

// The editing loop after the first accepted character: returns the buffer.
// The cursor ends `width` columns right of the field's start.
std::string editNumericField(terminal::Terminal& t, char first, int width, bool isReal) {
  width = clampWidth(width);
  const auto full = static_cast<std::size_t>(width);
  std::string buffer(1, first);
  t.writeChar(static_cast<unsigned char>(first));
  if (width > 1) {
    terminal::KeyEvent key = t.readKeyNoEcho();
    while (!key.isCharacter(terminal::key::Enter) && buffer.size() < full) {
      // Backspace on an empty buffer rings: the cell to the left is the
      // form's label, not part of the field.
      if (key.isCharacter(terminal::key::Backspace) && !buffer.empty()) {
        eraseLeft(t);
        buffer.pop_back();
      } else if (!key.extended && isAllowed(key.code, isReal)) {
        buffer.push_back(static_cast<char>(key.code));
        t.writeChar(key.code);
      } else {
        t.writeChar(Bell);
      }
      if (buffer.size() != full) key = t.readKeyNoEcho();
    }
  }
  for (std::size_t i = buffer.size(); i < full; ++i) t.writeChar(Blank);
  return buffer;
}

// The first-key loop shared by the real and the integer field. `convert`
// converts the buffer, stores what it accepts and tells whether a flag was
// raised.
template <typename Convert>
FieldExit readNumericField(terminal::Terminal& t, int width, bool isReal, Convert convert) {
  width = clampWidth(width);
  for (;;) {
    const terminal::KeyEvent key = t.readKeyNoEcho();
    if (key.isCharacter(terminal::key::Enter)) return FieldExit::Completed;
    if (key.isExtendedKey(terminal::key::F1) || key.isCharacter(terminal::key::CtrlF)) return FieldExit::F1;
    if (key.isExtendedKey(terminal::key::F2) || key.isCharacter(terminal::key::Backspace)) return FieldExit::F2;
    if (!key.extended && isAllowed(key.code, isReal)) {
      const std::string buffer = editNumericField(t, static_cast<char>(key.code), width, isReal);
      if (!convert(buffer)) return FieldExit::Completed;
      t.writeChar(Bell);
      for (int i = 0; i < width; ++i) eraseLeft(t);
      t.writeChar(Bell);
      continue;
    }
    t.writeChar(Bell);
  }
}

}  // namespace

FieldExit readRealField(terminal::Terminal& t, float& value, int width) {
  return readNumericField(t, width, true, [&value](const std::string& buffer) {
    const RealConversion r = parseReal(buffer);
    // The band around the error value is never stored.
    if (!(r.value >= -1.5E-10f && r.value <= -5.0E-11f)) value = r.value;
    return r.overflow || r.syntaxError;
  });
}

FieldExit readIntegerField(terminal::Terminal& t, std::int32_t& value, int width) {
  return readNumericField(t, width, false, [&value](const std::string& buffer) {
    const IntegerConversion r = parseInteger(buffer);
    if (r.value > -32560) value = r.value;
    return r.overflow || r.syntaxError;
  });
}

FieldExit readTextField(terminal::Terminal& t, std::span<char> text) {
  const std::size_t n = text.size();
  std::size_t p = 0;  // next position, 0-based
  if (n == 0) return FieldExit::Completed;
  for (;;) {
    const terminal::KeyEvent key = t.readKeyNoEcho();
    if (key.isCharacter(terminal::key::Enter)) {
      if (p == 0) return FieldExit::Completed;  // the text is kept
      for (; p < n; ++p) {
        t.writeChar(Blank);
        text[p] = ' ';
      }
      return FieldExit::Completed;
    }
    if (p == 0 && key.isExtendedKey(terminal::key::F1)) return FieldExit::F1;
    if (p == 0 && key.isExtendedKey(terminal::key::F2)) return FieldExit::F2;
    if (key.isCharacter(terminal::key::Backspace)) {
      if (p > 0) {
        eraseLeft(t);
        text[--p] = ' ';
      }
      continue;
    }
    if (!isTextCharacter(key)) {
      t.writeChar(Bell);
      continue;
    }
    t.writeChar(key.code);
    text[p++] = static_cast<char>(key.code);
    if (p >= n) return FieldExit::Completed;
  }
}

}  // namespace lamso5::forms
