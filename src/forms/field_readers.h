// The field readers every typed value passes through: GETR (real), GETI
// (integer) with their shared editing loop NUMIN, and TXTIN (fixed text).
// They work at the cursor the form has set and draw only what is typed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "terminal/terminal.h"

namespace lamso5::forms {

// exitCode values: the field was completed or kept, F1 ended it, F2 did.
inline constexpr int ExitCompleted = 0;
inline constexpr int ExitF1 = 1;
inline constexpr int ExitF2 = 2;

// The numeric edit buffer holds at most this many characters.
inline constexpr int MaxFieldWidth = 20;

// Reads a real of `width` columns. CR first keeps `value`; F1 or Ctrl-F
// first gives exit 1, F2 or Backspace first exit 2. A bad entry rings,
// blanks the field and waits for a new first key.
void GETR(terminal::Terminal& terminal, float& value, int& exitCode, int width);
// The same for an integer field (sign and digits only).
void GETI(terminal::Terminal& terminal, std::int32_t& value, int& exitCode, int width);
// The editing loop after the first accepted character: returns the buffer.
// The cursor ends `width` columns right of the field's start.
std::string NUMIN(terminal::Terminal& terminal, char first, int width, bool isReal);
// Reads text.size() characters into text in place. CR, F1 or F2 as the
// first key leave it untouched (exit 0, 1, 2); CR later blanks the rest.
void TXTIN(terminal::Terminal& terminal, std::span<char> text, int& exitCode);

}  // namespace lamso5::forms
