// The fits of a test file as the reports give them: CSV, one row per drop,
// or JSON, each number with its unit named.
#pragma once

#include <string>
#include <vector>

#include "backcalc/basin_fit.h"
#include "problem/units.h"

namespace lamso5::backcalc {

// Header: station, E1 [unit] ... En [unit], base depth [unit] when it was
// fitted, rms [%], iterations, flags (joined by "; "), then each sensor's
// measured and computed deflection ("d300 measured [mm]", "d300 computed
// [mm]"). Moduli and deflections to five significant digits. fits[i] is
// the fit of drops[i]; every drop has the first one's sensors.
std::string fitsCsv(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units);

// {"units": {"length": .., "stress": ..}, "drops": [{"station", "moduli",
// "base_depth" (when fitted), "rms", "iterations", "evaluations", "flags",
// "sensors": [{"offset", "measured", "computed"}]}]} with numbers in full.
std::string fitsJson(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units);

}  // namespace lamso5::backcalc
