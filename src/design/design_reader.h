// Reading design files: the structure as a problem file gives it, and the
// load groups, traffic, seasons, criteria and thickness search, each value
// checked, the first fault named with its key path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/design_model.h"
#include "problem/problem_reader.h"

namespace lamso5::design {

// The "format" value this program reads.
inline constexpr std::string_view designFormat = "lamso5-design/1";

struct DesignRead {
  std::optional<Design> design;
  // "FILE:LINE:COLUMN: WHAT" for a syntax error, else "FILE: PATH: WHAT"
  // (the error's problem index is 0: a design file holds one design).
  std::optional<problem::ProblemError> error;
  // The "reliability" block's JSON text, left unread for the Monte Carlo
  // simulation to read.
  std::optional<std::string> reliability;
};

DesignRead readDesignFile(std::string_view text, std::string_view fileName);

}  // namespace lamso5::design
