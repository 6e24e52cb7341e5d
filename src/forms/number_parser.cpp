// The numeric field converter: a hand-written scanner over the typed text,
// accumulating in single precision digit by digit as the forms expect.
#include "forms/number_parser.h"

#include <climits>

namespace lamso5::forms {

namespace {

// Converts field text in two stages: a scan that only marks where the digit runs start and end,
// then a second pass over the marked digits that builds the value. One ScanState carries the
// position, the marks and the flags through both. The scan steps must run in order: blanks, sign,
// whole digits, fraction, then the check that nothing is left over. Values are built only after a
// scan without a syntax error.
constexpr float IntegerLimit = 32767.0f;

// The scan over the text. Positions are 1-based; 0 means "none". `current`
// is 0 once the scan has passed the end (`atEnd`).
struct ScanState {
  std::string_view text;
  int length = 0;
  int position = 0;
  char current = 0;
  bool atEnd = false;
  // Both ends are inclusive, and a start of 0 makes the converters return 0 for that part.
  int wholeStart = 0, wholeEnd = 0;
  int fractionStart = 0, fractionEnd = 0;
  bool negative = false;
  bool overflow = false;
  bool syntaxError = false;
};

int textLength(std::string_view text) {
  return text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

void advance(ScanState& s) {
  if (s.position < s.length) ++s.position;
  else s.position = s.length + 1;
  if (s.position > s.length) {
    s.current = 0;
    s.atEnd = true;
  } else {
    s.current = s.text[static_cast<std::size_t>(s.position - 1)];
  }
}

// True when the text is all blanks (or empty); otherwise leaves the scan on
// the first non-blank.
bool skipBlanks(ScanState& s) {
  // Position 0 lies before the text, so the first advance loads character 1, or sets atEnd at once
  // when the text is empty.
  s.position = 0;
  s.atEnd = false;
  advance(s);
  while (!s.atEnd && s.current == ' ') advance(s);
  return s.atEnd;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitAt(const ScanState& s, int position) { return s.text[static_cast<std::size_t>(position - 1)] - '0'; }

void scanWholeDigits(ScanState& s) {
  // Finding no digits is not an error here, since a real such as .5 has no whole part.
  if (s.atEnd || !isDigit(s.current)) return;
  s.wholeStart = s.position;
  while (!s.atEnd && isDigit(s.current)) {
    s.wholeEnd = s.position;
    advance(s);
  }
}

void scanSignAndWholeDigits(ScanState& s) {
  if (!s.atEnd && (s.current == '+' || s.current == '-')) {
    s.negative = s.current == '-';
    advance(s);
    // A lone sign leaves nothing over for the final check in parseNumber to catch, so it is
    // rejected here; otherwise "-" would convert to 0.
    if (s.atEnd) {
      s.syntaxError = true;
      return;
    }
  }
  scanWholeDigits(s);
}

void scanFraction(ScanState& s) {
  if (s.atEnd || s.current != '.') return;
  advance(s);
  if (!s.atEnd && isDigit(s.current)) {
    s.fractionStart = s.position;
    while (!s.atEnd && isDigit(s.current)) {
      s.fractionEnd = s.position;
      advance(s);
    }
  }
  // A point needs a digit on at least one side.
  if (s.wholeStart == 0 && s.fractionStart == 0) s.syntaxError = true;
}

// The whole digits as an integer; sets `overflow` past 32767.
std::int16_t wholeAsInteger(ScanState& s) {
  if (s.wholeStart == 0) return 0;
  float acc = 0.0f;
  for (int p = s.wholeStart; p <= s.wholeEnd; ++p) {
    acc = static_cast<float>(acc * 10.0f + static_cast<float>(digitAt(s, p)));
    // Checking after each digit keeps acc small enough to be exact in a float and to fit the cast
    // below. For 32768 it goes 3, 32, 327, 3276, 32768 and overflows on the last digit.
    if (acc > IntegerLimit) {
      s.overflow = true;
      return 0;
    }
  }
  return static_cast<std::int16_t>(acc);
}

std::int16_t signedInteger(ScanState& s) {
  const std::int16_t magnitude = wholeAsInteger(s);
  return s.negative ? static_cast<std::int16_t>(-magnitude) : magnitude;
}

float wholeAsReal(const ScanState& s) {
  if (s.wholeStart == 0) return 0.0f;
  // Every step is rounded back to float, so long numbers lose digits: 16777217 becomes 16777216.
  float whole = 0.0f;
  for (int p = s.wholeStart; p <= s.wholeEnd; ++p)
    whole = static_cast<float>(static_cast<double>(whole) * 10.0 + digitAt(s, p));
  return whole;
}

float fractionAsReal(const ScanState& s) {
  if (s.fractionStart == 0) return 0.0f;
  float scale = 1.0f;
  float fraction = 0.0f;
  // For .25 the scale goes 10, 100 and the sum 0.2, then about 0.25.
  for (int p = s.fractionStart; p <= s.fractionEnd; ++p) {
    scale = static_cast<float>(static_cast<double>(scale) * 10.0);
    fraction = static_cast<float>(static_cast<double>(fraction) +
                                  digitAt(s, p) / static_cast<double>(scale));
  }
  return fraction;
}

float signedReal(const ScanState& s) {
  // The sign is applied to the sum, because in -0.5 the whole part is 0 and cannot carry it.
  const float sum = static_cast<float>(static_cast<double>(wholeAsReal(s)) + fractionAsReal(s));
  return s.negative ? -sum : sum;
}

}  // namespace

ParsedNumber parseNumber(std::string_view text, bool isReal) {
  ScanState s;
  s.text = text;
  s.length = textLength(text);
  ParsedNumber result;
  if (skipBlanks(s)) {
    result.syntaxError = true;
    return result;
  }
  scanSignAndWholeDigits(s);
  if (!s.syntaxError && isReal) scanFraction(s);
  // Catches whatever stopped the scan early, such as the point of 12.5 in an integer field or a
  // blank after the number.
  if (!s.syntaxError && !s.atEnd) s.syntaxError = true;
  if (s.syntaxError) {
    result.syntaxError = true;
    return result;
  }
  if (isReal) result.realValue = signedReal(s);
  else result.integerValue = signedInteger(s);
  // Copied after the conversion because only wholeAsInteger sets it; a real never reports
  // overflow.
  result.overflow = s.overflow;
  return result;
}

RealConversion parseReal(std::string_view text) {
  const ParsedNumber r = parseNumber(text, true);
  const bool failed = r.overflow || r.syntaxError;
  return {failed ? RealErrorValue : r.realValue, r.overflow, r.syntaxError};
}

// A typed -32767 equals IntegerErrorValue, so only the flags tell it from a failure.
IntegerConversion parseInteger(std::string_view text) {
  const ParsedNumber r = parseNumber(text, false);
  const bool failed = r.overflow || r.syntaxError;
  return {failed ? IntegerErrorValue : r.integerValue, r.overflow, r.syntaxError};
}

}  // namespace lamso5::forms
