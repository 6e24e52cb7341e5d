// The reference forms of Fw.d and Ew.d: they round the full exact decimal
// expansion digit by digit. Slow but plainly right; the fast forms fall back
// to them and are checked against them.
#pragma once

#include <string>

namespace lamso5::text::exact {

std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int decimals);

}  // namespace lamso5::text::exact
