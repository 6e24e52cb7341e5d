// Problem file texts for the problem tests: a small valid problem to edit
// into faulty ones, and reading a text that must be valid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "problem/problem_reader.h"

namespace lamso5::problem {

// Two layers in SI units, one load given by force and pressure.
inline constexpr std::string_view twoLayers = R"({
  "format": "lamso5-problem/1",
  "title": "Two layers",
  "units": "SI",
  "layers": [
    {"thickness": 150, "modulus": 3000, "poisson": 0.35},
    {"modulus": 50, "poisson": 0.45}
  ],
  "loads": [{"x": 0, "y": 0, "force": 40, "pressure": 0.7}],
  "points": [{"x": 0, "y": 0}],
  "depths": [0, 150]
}
)";

// text with its one occurrence of `from` replaced by `to`; a failure when
// `from` does not occur.
inline std::string edited(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  const std::size_t at = out.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the text";
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

// The one problem of a text that must read without error.
inline ProblemDescription readValid(std::string_view text, std::string_view fileName = "test.json") {
  ReadResult result = readProblemFile(text, fileName);
  EXPECT_FALSE(result.error) << result.error->message();
  if (result.error || result.problems.size() != 1) {
    ADD_FAILURE() << "expected one problem";
    return {};
  }
  return result.problems[0];
}

}  // namespace lamso5::problem
