// The fits of a test file as the reports give them: CSV, one row per drop,
// or JSON, each number with its unit named.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backcalc/basin_fit.h"
#include "problem/units.h"

namespace lamso5::backcalc {

// A value reported beside a drop's station (its chainage, lane,
// temperatures, the load it was normalised to): a number with its unit, a
// text, or missing.
struct StationValue {
  std::string name;  // "chainage", "lane"
  std::string unit;  // "m", "°C"; empty for a text or a number without a unit
  bool isNumber = false;
  std::optional<double> number;
  std::string text;
};
// One per column, the same columns for every drop.
using StationValues = std::vector<StationValue>;

// The fit's flags as the CSV gives them, joined by "; " ("E2 at maximum;
// no convergence"); empty without flags.
std::string joinedFlags(const Fit& fit);

// Header: station, the station values' columns ("chainage [m]", "lane")
// when `besides` gives them (besides[i] for drops[i]), E1 [unit] ... En [unit], base depth [unit] when it was
// fitted, rms [%], iterations, flags (joined by "; "), then each sensor's
// measured and computed deflection ("d300 measured [mm]", "d300 computed
// [mm]"). Moduli and deflections to five significant digits. fits[i] is
// the fit of drops[i]; every drop has the first one's sensors.
std::string fitsCsv(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units,
                    const std::vector<StationValues>& besides = {});

// {"units": {"length": .., "stress": .., each station value's unit},
// "drops": [{"station", each station value (blanks as _; null when
// missing), "moduli",
// "base_depth" (when fitted), "rms", "iterations", "evaluations", "flags",
// "sensors": [{"offset", "measured", "computed"}]}]} with numbers in full.
std::string fitsJson(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units,
                     const std::vector<StationValues>& besides = {});

}  // namespace lamso5::backcalc
