// The number and text forms of formatted output, each right-aligned in a
// given width: integers (Iw), fixed point with d decimals (Fw.d, "  12.50"),
// exponent form with d mantissa digits (Ew.d, " -.1234E+03"), text (Aw)
// and n blanks (nX).
// A value that does not fit its width (and NaN or an infinity) fills the
// whole field with asterisks.
#pragma once

#include <string>
#include <string_view>

namespace lamso5::text {

std::string formatI(long long value, int width);
// No digit before the point when the integer part is 0 and decimals > 0;
// no minus sign when every printed digit is 0.
std::string formatF(double value, int width, int decimals);
// ".dddE+xx" with no digit before the point, minus sign for negatives.
std::string formatE(double value, int width, int decimals);
// Aw: the first width characters of text, or text right-justified in width.
std::string formatA(std::string_view text, int width);

}  // namespace lamso5::text
