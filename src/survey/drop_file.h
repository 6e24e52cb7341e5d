// The drops file, lamso5's own CSV of a survey: a header row (station, the
// station fields a survey has, force or pressure, radius, then one column
// per sensor named by its offset: d0, d200, ...) and one row per drop, all
// in the structure's units; and the same file written from a survey.
#pragma once

#include <string>
#include <string_view>

#include "problem/units.h"
#include "survey/survey.h"

namespace lamso5::survey {

// The station fields a drops file may give between station and the load,
// in this order when written: chainage (m), side, lane, time, asphalt
// temperature, surface temperature, air temperature (°C), latitude,
// longitude (decimal degrees), condition, comment. Consecutive rows with the
// same station fields are drops at one station. Loads are pressures in the
// units' stress unit (a force in the force unit spread over the plate),
// offsets, radii and deflections in the length unit. Values are checked by
// the drop builder; the first fault stops the reading.
Survey readDropFile(std::string_view text, std::string_view fileName, const problem::Units& units);

// The drops file of a survey, in the units its drops are in: the station
// columns any station fills, the load as each drop gives it (force or
// pressure), every number in the shortest form that reads back to the very
// double. Every drop is expected to have the first one's sensors and kind
// of load.
std::string dropFileText(const Survey& survey);

}  // namespace lamso5::survey
