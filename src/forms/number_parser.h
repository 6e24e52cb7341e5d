// Conversion of a typed numeric field to a number: ATOB with XREAL and INT on
// top and the scanning routines under it. Safe on any text whatever.
#pragma once

#include <cstdint>
#include <string_view>

namespace lamso5::forms {

// What ATOB gives: both values, and the two flags that mark a failure.
struct AtobResult {
  std::int16_t intValue = 0;
  float realValue = 0.0f;
  bool overflow = false;
  bool syntaxError = false;
};

struct RealConversion {
  float value = 0.0f;  // XrealErrorValue when a flag is set
  bool overflow = false;
  bool syntaxError = false;
};

struct IntConversion {
  std::int16_t value = 0;  // IntErrorValue when a flag is set
  bool overflow = false;
  bool syntaxError = false;
};

inline constexpr float XrealErrorValue = -1.0E-10f;
inline constexpr std::int16_t IntErrorValue = -32767;

// Converts text as a real (isReal) or an integer field: an optional sign,
// whole digits, and for a real an optional point with fraction digits.
// Leading blanks are skipped; anything after the number is a syntax error.
AtobResult ATOB(std::string_view text, bool isReal);
RealConversion XREAL(std::string_view text);
IntConversion INT(std::string_view text);

// The scanning state ATOB's routines share. Positions are 1-based; 0 means
// "none". `current` is 0 once the scan has passed the end (`atEnd`).
struct ScanState {
  std::string_view text;
  int length = 0;
  int position = 0;
  char current = 0;
  bool atEnd = false;
  int wholeStart = 0, wholeEnd = 0;
  int fractionStart = 0, fractionEnd = 0;
  bool negative = false;
  bool overflow = false;
  bool syntaxError = false;
};

int LENGTH(std::string_view text);
bool ALLBLANK(ScanState& s);  // leaves the scan on the first non-blank
void GETC(ScanState& s);
bool DIGIT(char c);
int CVT(char c);
void PSIGNNO(ScanState& s);
void PARSEWHL(ScanState& s);
void PARSEFRC(ScanState& s);
std::int16_t NUMBER(ScanState& s);  // sets `overflow` past 32767
std::int16_t SIGNNUM(ScanState& s);
float WHOLE(const ScanState& s);
float FRACTION(const ScanState& s);
float FPT(const ScanState& s);

}  // namespace lamso5::forms
