// Which drops of a survey are fitted (every drop, the last at each station,
// or the mean of each station's drops at its highest load level) and their
// deflections scaled to one target load.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::survey {

enum class DropChoice { All, Last, Mean };

// "all", "last", "mean".
std::optional<DropChoice> dropChoiceNamed(std::string_view name);

// A drop at a station's highest load level carries at least this share of
// the station's greatest load: drop sequences step their levels by far more,
// and one level's drops differ by a few percent.
inline constexpr double highestLevelShare = 0.9;

// The drops chosen, in the survey's order. A mean drop averages the
// load, the pressure and each deflection of the drops at its station's
// highest load level and takes the number of the last of them.
std::vector<SurveyDrop> chosenDrops(const Survey& survey, DropChoice choice);

// Every drop's deflections multiplied by target / load (the force as the
// file gives it, or the pressures' ratio for a drop given by pressure), its
// load made the target force (in the units' force unit): a linear elastic
// basin scales with its load.
void normalizeLoad(std::vector<SurveyDrop>& drops, double targetForce, const problem::Units& units);

}  // namespace lamso5::survey
