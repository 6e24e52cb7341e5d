// The referee of the classic engine: its results measured against the
// converged engine's at the same points, and a depth flagged where they
// differ by more than the classic algorithm's ordinary error.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "results/analyze_problem.h"

namespace lamso5::results {

// Limits of the classic algorithm's ordinary error, measured on the
// example files and ordinary structures (their largest departures: 4.2 %
// of the largest value of a kind, 13.8 % of the largest at one depth):
// a departure beyond either limit is flagged. The cases the classic
// integration gets wrong depart by 15 % of the largest value and more, or
// by 40 % and more at a depth where every value is small.
inline constexpr double refereeLimitOfAll = 0.10;
inline constexpr double refereeLimitOfDepth = 0.30;
// Within this fraction of the load radius of a load's edge the exact
// stresses jump by the pressure; the classic integral smooths the jump, and
// a point placed at the edge (6 in for a radius of 5.98 in) evaluates the
// jump rather than the structure: there only displacements are refereed.
inline constexpr double refereeEdgeBand = 0.005;
// Values below this fraction of the largest of their kind are rounding to
// either engine (a rigid base's displacements).
inline constexpr double refereeFloor = 1e-6;

// The flag of one depth of the classic results against the converged
// engine's results of the same depth; none when they agree.
std::optional<RefereeFlag> refereeDepth(const AnalysisResults& converged, int depthIndex, const DepthResults& classic);

// Every depth of classic results refereed by the outcome of
// convergedOnCheckedDataSet.
Refereeing referee(const AnalysisResults& classic, const AnalysisOutcome& converged);

}  // namespace lamso5::results
