// Dynatest F25 files: comma-separated records, each led by a four-digit
// code. Read here: 5001 (file version; the first record), 5002 (the load's
// unit, kN or kPa, and the serial), 5011 (date and time), 5020 (plate radius
// and sensor offsets in mm, N0 at an unused position), 5030-5032 (operator,
// road, section), 5301 (a test point: side, chainage in m, lane, date,
// time), 5302 (condition, comment), 5303 (temperature scale C or F, then
// asphalt, surface and air temperature), 5280 (latitude, longitude), and the
// drop lines, whose code below 5000 is the drop's number: the peak load,
// then the deflection in µm of each sensor of 5020.
#pragma once

#include <string_view>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::survey {

// Whether the text is an F25 file: its first line other than blanks is a
// 5001 record.
bool looksLikeF25(std::string_view text);

// The survey in the structure's units. An unknown record is a warning with
// its line; every other fault refuses the file (its line and what was
// expected).
Survey readF25File(std::string_view text, std::string_view fileName, const problem::Units& units);

}  // namespace lamso5::survey
