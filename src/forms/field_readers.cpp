// The field readers: key rules for the first key, the numeric editing loop,
// the error answer (bell, blanked field, bell) and the text field.
#include "forms/field_readers.h"

#include "forms/number_parser.h"
#include "terminal/keys.h"

namespace lamso5::forms {

namespace {

constexpr int Bell = 7;
constexpr int Blank = ' ';

bool isAllowed(int code, bool isReal) {
  if (code >= '0' && code <= '9') return true;
  if (code == '+' || code == '-') return true;
  return isReal && code == '.';
}

bool isOrdinary(const terminal::KeyEvent& key, int code) {
  return key.normal == 1 && key.code == code;
}

bool isExtended(const terminal::KeyEvent& key, int code) {
  return key.normal == 0 && key.code == code;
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

// The first-key loop shared by GETR and GETI. `convert` converts the buffer,
// stores what it accepts and tells whether a flag was raised.
template <typename Convert>
void readNumericField(terminal::Terminal& t, int& exitCode, int width, bool isReal,
                      Convert convert) {
  width = clampWidth(width);
  exitCode = ExitCompleted;
  for (;;) {
    const terminal::KeyEvent key = t.readKeyNoEcho();
    if (isOrdinary(key, terminal::key::Enter)) return;
    if (isExtended(key, terminal::key::F1) || isOrdinary(key, terminal::key::CtrlF)) {
      exitCode = ExitF1;
      return;
    }
    if (isExtended(key, terminal::key::F2) || isOrdinary(key, terminal::key::Backspace)) {
      exitCode = ExitF2;
      return;
    }
    if (key.normal == 1 && isAllowed(key.code, isReal)) {
      const std::string buffer = NUMIN(t, static_cast<char>(key.code), width, isReal);
      if (!convert(buffer)) return;
      t.writeChar(Bell);
      for (int i = 0; i < width; ++i) eraseLeft(t);
      t.writeChar(Bell);
      continue;
    }
    t.writeChar(Bell);
  }
}

}  // namespace

std::string NUMIN(terminal::Terminal& t, char first, int width, bool isReal) {
  width = clampWidth(width);
  const auto full = static_cast<std::size_t>(width);
  std::string buffer(1, first);
  t.writeChar(static_cast<unsigned char>(first));
  if (width > 1) {
    terminal::KeyEvent key = t.readKeyNoEcho();
    // Only the code counts here: an extended key whose scan code is an
    // allowed character is taken as that character.
    while (key.code != terminal::key::Enter && buffer.size() < full) {
      if (key.code == terminal::key::Backspace) {
        eraseLeft(t);
        if (!buffer.empty()) buffer.pop_back();
      } else if (isAllowed(key.code, isReal)) {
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

void GETR(terminal::Terminal& t, float& value, int& exitCode, int width) {
  readNumericField(t, exitCode, width, true, [&value](const std::string& buffer) {
    const RealConversion r = XREAL(buffer);
    // The band around the error value is never stored.
    if (!(r.value >= -1.5E-10f && r.value <= -5.0E-11f)) value = r.value;
    return r.overflow || r.syntaxError;
  });
}

void GETI(terminal::Terminal& t, std::int32_t& value, int& exitCode, int width) {
  readNumericField(t, exitCode, width, false, [&value](const std::string& buffer) {
    const IntConversion r = INT(buffer);
    if (r.value > -32560) value = r.value;
    return r.overflow || r.syntaxError;
  });
}

void TXTIN(terminal::Terminal& t, std::span<char> text, int& exitCode) {
  const std::size_t n = text.size();
  std::size_t p = 0;  // next position, 0-based
  exitCode = ExitCompleted;
  if (n == 0) return;
  for (;;) {
    const terminal::KeyEvent key = t.readKeyNoEcho();
    if (p == 0) {
      if (isOrdinary(key, terminal::key::Enter)) return;
      if (isExtended(key, terminal::key::F1)) {
        exitCode = ExitF1;
        return;
      }
      if (isExtended(key, terminal::key::F2)) {
        exitCode = ExitF2;
        return;
      }
      if (isOrdinary(key, terminal::key::Backspace)) continue;
    } else if (isOrdinary(key, terminal::key::Enter)) {
      for (; p < n; ++p) {
        t.writeChar(Blank);
        text[p] = ' ';
      }
      return;
    } else if (isOrdinary(key, terminal::key::Backspace)) {
      eraseLeft(t);
      text[--p] = ' ';
      continue;
    }
    t.writeChar(key.code);
    text[p++] = static_cast<char>(key.code);
    if (p >= n) return;
  }
}

}  // namespace lamso5::forms
