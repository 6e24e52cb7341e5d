// The sign and direction conventions of every result, as the "conventions"
// entry that the JSON output and the Python result both carry.
#pragma once

#include <array>
#include <string_view>

namespace lamso5::results {

struct Convention {
  std::string_view key;   // "stress", "strain", "z", "displacement", "principal"
  std::string_view text;  // the fact in a sentence
};

// Both engines follow them; the reports and the instructions file say the same.
const std::array<Convention, 5>& conventions();

}  // namespace lamso5::results
