// The thickness of one layer at which the governing damage over the design
// period equals a target, by a bracketing root search.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "design/design_evaluation.h"
#include "design/design_model.h"

namespace lamso5::design {

struct RootFound {
  double x = 0;            // within the tolerance of the root
  int evaluations = 0;
};

struct RootOutcome {
  std::optional<RootFound> root;
  std::string error;  // why there is none, when root is empty
};

// The x in [lo, hi] at which f(x) = target, to within tolerance in x, for
// an f that crosses the target once there (rising or falling). Bisection
// on the bracket: the target not bracketed by f(lo) and f(hi) is refused
// with both values named.
RootOutcome bracketedRoot(const std::function<double(double)>& f, double lo, double hi, double target,
                          double tolerance);

struct ThicknessFound {
  double thickness = 0;  // the design's length unit
  Evaluation evaluation;  // of the structure with that thickness
  int evaluations = 0;
};

struct ThicknessOutcome {
  std::optional<ThicknessFound> found;
  std::string error;
};

// The governing damage over the design period (the largest of any
// criterion's Miner's sum).
double governingDamage(const Evaluation& evaluation);

// How close a thickness search comes to its target's thickness: 0.5 mm in
// SI lengths, 0.02 in in US ones.
double thicknessTolerance(const problem::Units& units);

// The design's thickness search (design.thickness, which must be set):
// to 0.5 mm in SI lengths, 0.02 in in US ones.
ThicknessOutcome designThickness(const Design& design);

}  // namespace lamso5::design
