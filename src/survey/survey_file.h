// A survey file of any of the three kinds, told apart by content: F25 (a
// 5001 record first), PDDX (a [PDDX] section first), else the drops CSV.
#pragma once

#include <string_view>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::survey {

enum class SurveyFormat { DropFile, F25, Pddx };

SurveyFormat surveyFormatOf(std::string_view text);

// "drops CSV", "F25", "PDDX".
std::string_view formatName(SurveyFormat format);

// The survey in the structure's units, read by the reader its content calls for.
Survey readSurvey(std::string_view text, std::string_view fileName, const problem::Units& units);

}  // namespace lamso5::survey
