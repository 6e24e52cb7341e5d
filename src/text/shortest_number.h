// The shortest text of a number that reads back to the very same value, in
// fixed or exponent form, whichever is shorter (fixed on a tie): the text
// std::to_chars gives without a format, made faster.
#pragma once

#include <cstddef>

namespace lamso5::text {

// Room enough for any such text: "-2.2250738585072014e-308" and
// "-1.1754944e-38", with a little to spare.
constexpr std::size_t longestShortestDouble = 26;
constexpr std::size_t longestShortestFloat = 16;
// The room the writing may use from where the text starts, beyond the
// text's own end: bytes past the end are overwritten as scratch.
constexpr std::size_t shortestWritingRoom = 40;

// Writes the text of value at `at` (which must have shortestWritingRoom
// bytes) and returns its end. Infinities are "inf" and "-inf"; a value
// that is not a number is "nan" or "-nan" by its sign.
char* putShortest(char* at, double value);
char* putShortest(char* at, float value);

}  // namespace lamso5::text
