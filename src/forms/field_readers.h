// The field readers every typed value passes through: a real, an integer
// (both through one numeric editing loop) and a fixed-length text. They
// work at the cursor the form has set and draw only what is typed.
#pragma once

#include <cstdint>
#include <span>

#include "terminal/terminal.h"

namespace lamso5::forms {

// How a field reader ended: the field was completed or kept, F1 ended it,
// or F2 did (the forms skip to the end of the screen).
enum class FieldExit { Completed, F1, F2 };

// The numeric edit buffer holds at most this many characters.
inline constexpr int MaxFieldWidth = 20;

// Reads a real of `width` columns. CR first keeps `value`; F1 or Ctrl-F
// first gives FieldExit::F1, F2 or Backspace first FieldExit::F2. A bad
// entry rings, blanks the field and waits for a new first key.
FieldExit readRealField(terminal::Terminal& terminal, float& value, int width);
// The same for an integer field (sign and digits only). Inside a numeric
// field, extended keys and other characters ring, and so does Backspace on
// an empty buffer, so the cursor never leaves the field to the left.
FieldExit readIntegerField(terminal::Terminal& terminal, std::int32_t& value, int width);
// Reads text.size() characters into text in place. CR, F1 or F2 as the
// first key leave it untouched; CR later blanks the rest. Other extended
// keys and control characters are no text: they ring and are not taken.
FieldExit readTextField(terminal::Terminal& terminal, std::span<char> text);

}  // namespace lamso5::forms
