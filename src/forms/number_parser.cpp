// The numeric field converter: a hand-written scanner over the typed text,
// accumulating in single precision digit by digit as the forms expect.
#include "forms/number_parser.h"

#include <climits>

namespace lamso5::forms {

namespace {
constexpr float IntLimit = 32767.0f;
}

int LENGTH(std::string_view text) {
  return text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

void GETC(ScanState& s) {
  if (s.position < s.length) ++s.position;
  else s.position = s.length + 1;
  if (s.position > s.length) {
    s.current = 0;
    s.atEnd = true;
  } else {
    s.current = s.text[static_cast<std::size_t>(s.position - 1)];
  }
}

bool ALLBLANK(ScanState& s) {
  s.position = 0;
  s.atEnd = false;
  GETC(s);
  while (!s.atEnd && s.current == ' ') GETC(s);
  return s.atEnd;
}

bool DIGIT(char c) { return c >= '0' && c <= '9'; }

int CVT(char c) { return c - '0'; }

void PARSEWHL(ScanState& s) {
  if (s.atEnd || !DIGIT(s.current)) return;
  s.wholeStart = s.position;
  while (!s.atEnd && DIGIT(s.current)) {
    s.wholeEnd = s.position;
    GETC(s);
  }
}

void PSIGNNO(ScanState& s) {
  if (!s.atEnd && (s.current == '+' || s.current == '-')) {
    s.negative = s.current == '-';
    GETC(s);
    if (s.atEnd) {
      s.syntaxError = true;
      return;
    }
  }
  PARSEWHL(s);
}

void PARSEFRC(ScanState& s) {
  if (s.atEnd || s.current != '.') return;
  GETC(s);
  if (!s.atEnd && DIGIT(s.current)) {
    s.fractionStart = s.position;
    while (!s.atEnd && DIGIT(s.current)) {
      s.fractionEnd = s.position;
      GETC(s);
    }
  }
  // A point needs a digit on at least one side.
  if (s.wholeStart == 0 && s.fractionStart == 0) s.syntaxError = true;
}

namespace {
int digitAt(const ScanState& s, int position) {
  return CVT(s.text[static_cast<std::size_t>(position - 1)]);
}
}  // namespace

std::int16_t NUMBER(ScanState& s) {
  if (s.wholeStart == 0) return 0;
  float acc = 0.0f;
  for (int p = s.wholeStart; p <= s.wholeEnd; ++p) {
    acc = static_cast<float>(acc * 10.0f + static_cast<float>(digitAt(s, p)));
    if (acc > IntLimit) {
      s.overflow = true;
      return 0;
    }
  }
  return static_cast<std::int16_t>(acc);
}

std::int16_t SIGNNUM(ScanState& s) {
  const std::int16_t magnitude = NUMBER(s);
  return s.negative ? static_cast<std::int16_t>(-magnitude) : magnitude;
}

float WHOLE(const ScanState& s) {
  if (s.wholeStart == 0) return 0.0f;
  float whole = 0.0f;
  for (int p = s.wholeStart; p <= s.wholeEnd; ++p)
    whole = static_cast<float>(static_cast<double>(whole) * 10.0 + digitAt(s, p));
  return whole;
}

float FRACTION(const ScanState& s) {
  if (s.fractionStart == 0) return 0.0f;
  float scale = 1.0f;
  float fraction = 0.0f;
  for (int p = s.fractionStart; p <= s.fractionEnd; ++p) {
    scale = static_cast<float>(static_cast<double>(scale) * 10.0);
    fraction = static_cast<float>(static_cast<double>(fraction) +
                                  digitAt(s, p) / static_cast<double>(scale));
  }
  return fraction;
}

float FPT(const ScanState& s) {
  const float sum = static_cast<float>(static_cast<double>(WHOLE(s)) + FRACTION(s));
  return s.negative ? -sum : sum;
}

AtobResult ATOB(std::string_view text, bool isReal) {
  ScanState s;
  s.text = text;
  s.length = LENGTH(text);
  AtobResult result;
  if (ALLBLANK(s)) {
    result.syntaxError = true;
    return result;
  }
  PSIGNNO(s);
  if (!s.syntaxError && isReal) PARSEFRC(s);
  if (!s.syntaxError && !s.atEnd) s.syntaxError = true;
  if (s.syntaxError) {
    result.syntaxError = true;
    return result;
  }
  if (isReal) result.realValue = FPT(s);
  else result.intValue = SIGNNUM(s);
  result.overflow = s.overflow;
  return result;
}

RealConversion XREAL(std::string_view text) {
  const AtobResult r = ATOB(text, true);
  const bool failed = r.overflow || r.syntaxError;
  return {failed ? XrealErrorValue : r.realValue, r.overflow, r.syntaxError};
}

IntConversion INT(std::string_view text) {
  const AtobResult r = ATOB(text, false);
  const bool failed = r.overflow || r.syntaxError;
  return {failed ? IntErrorValue : r.intValue, r.overflow, r.syntaxError};
}

}  // namespace lamso5::forms
