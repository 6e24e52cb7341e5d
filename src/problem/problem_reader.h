// Reading problem files: JSON text to problem descriptions, or the first
// error with the file, the problem, the field's path and what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "problem/problem_checks.h"
#include "problem/problem_description.h"

namespace lamso5::problem {

// The "format" value this program reads and writes.
inline constexpr std::string_view formatVersion = "lamso5-problem/1";

struct ProblemError {
  std::string fileName;
  int problemIndex = 0;  // from 1; 0 when the error concerns the file as a whole
  int problemCount = 0;
  std::string title;
  std::string path;  // of the field, "layers[2].modulus"; empty for the whole problem or file
  std::string what;
  int line = 0;  // from 1, syntax errors only
  int column = 0;

  // "FILE:LINE:COLUMN: WHAT" for a syntax error, "FILE: WHAT" for the file
  // as a whole, else "FILE: problem 2 of 3 "TITLE": PATH: WHAT".
  std::string message() const;
};

struct ReadResult {
  std::vector<ProblemDescription> problems;  // empty when error is set
  std::optional<ProblemError> error;
};

// Whether the text is a problem file rather than a classic data file: its
// first character other than blanks and line ends is '{' or '['.
bool looksLikeProblemFile(std::string_view text);

// Every problem of the file, each read, completed (completeLoads) and
// checked (checkDescription); the first error stops the reading. For
// backcalculation, loads, points and depths may be left out and the keys of
// the fit's ranges are taken; elsewhere those keys are refused.
ReadResult readProblemFile(std::string_view text, std::string_view fileName, Purpose purpose = Purpose::Analysis);

// The structure of a file of another kind (a design file) given as a
// problem file gives it: "title", "units", "layers", "base" and
// "interfaces" of the object, read and checked with the problem file's
// paths and words (no format, loads, points or depths). The object's other
// keys are the caller's to read or refuse.
std::variant<ProblemDescription, FieldError> readStructure(const nlohmann::json& object);

}  // namespace lamso5::problem
