// Conversion of a typed numeric field to a number: parseNumber, with
// parseReal and parseInteger on top. Safe on any text whatever.
#pragma once

#include <cstdint>
#include <string_view>

namespace lamso5::forms {

// What parseNumber gives: both values, and the two flags that mark a failure.
struct ParsedNumber {
  std::int16_t integerValue = 0;
  float realValue = 0.0f;
  bool overflow = false;
  bool syntaxError = false;
};

struct RealConversion {
  float value = 0.0f;  // RealErrorValue when a flag is set
  bool overflow = false;
  bool syntaxError = false;
};

struct IntegerConversion {
  std::int16_t value = 0;  // IntegerErrorValue when a flag is set
  bool overflow = false;
  bool syntaxError = false;
};

inline constexpr float RealErrorValue = -1.0E-10f;
inline constexpr std::int16_t IntegerErrorValue = -32767;

// Converts text as a real (isReal) or an integer field: an optional sign,
// whole digits, and for a real an optional point with fraction digits.
// Leading blanks are skipped; anything after the number is a syntax error.
// Integers above 32767 in magnitude overflow. A real is accumulated digit
// by digit in single precision (the whole part times ten plus the digit,
// each fraction digit divided by its power of ten and added), so it is not
// always the float nearest to the text.
ParsedNumber parseNumber(std::string_view text, bool isReal);
RealConversion parseReal(std::string_view text);
IntegerConversion parseInteger(std::string_view text);

}  // namespace lamso5::forms
