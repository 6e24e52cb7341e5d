// The structure of a problem file read for backcalculation as the fit's
// structure: seeds, ranges with their defaults, the fixed layers and the
// fitted depth to a rigid base.
#pragma once

#include "backcalc/basin_fit.h"
#include "problem/problem_description.h"

namespace lamso5::backcalc {

// A modulus left without a bound ranges from its seed divided by 100 to its
// seed multiplied by 100; a fitted base depth without a bound ranges over
// the last layer's seed thickness divided and multiplied by 10 below the
// last layer's top. Bounds that are equal fix the modulus (or the base
// depth) at them. Expects a checked structure read for backcalculation (its
// fit set).
FitStructure fitStructureOf(const problem::ProblemDescription& description);

}  // namespace lamso5::backcalc
