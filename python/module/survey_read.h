// A deflectometer survey file (F25, PDDX or the drops CSV) read for the
// Python package's read_drops, in SI or US units.
#pragma once

#include <stdexcept>
#include <string>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::python {

// A survey that could not be read: the reader's message ("FILE:LINE: ...").
struct SurveyFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The survey of the file at `path`, its values in `units`. Throws
// OpenFailure when the file would not open, SurveyFailure on a fault; the
// warnings come with the survey.
survey::Survey readSurveyFile(const std::string& path, const problem::Units& units);

}  // namespace lamso5::python
