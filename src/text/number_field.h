// The field a formatted number is written in, shared by the fast and the
// exact forms: right-justified in its width, or asterisks when it does not fit.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace lamso5::text {

inline std::string stars(int width) { return std::string(std::max(width, 0), '*'); }

// A field of width holding body right-justified, or asterisks if it does
// not fit.
inline std::string fitRight(std::string_view body, int width) {
  if (width <= 0) return {};
  if (body.size() > static_cast<std::size_t>(width)) return stars(width);
  std::string field(width - body.size(), ' ');
  field += body;
  return field;
}

}  // namespace lamso5::text
