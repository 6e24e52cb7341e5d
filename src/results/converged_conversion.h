// A problem description as the converged engine's problem, every point at
// every depth, in the file's own length and stress units.
#pragma once

#include <vector>

#include "converged/converged_problem.h"
#include "problem/problem_description.h"
#include "results/quantities.h"

namespace lamso5::results {

// Where an evaluation point of the converged problem comes from.
struct EvaluationOrigin {
  int point = 0;  // index into expandedPoints(description)
  int depth = 0;  // index into description.depths
  int layer = 1;  // the layer (from 1) the depth is evaluated in
};

struct ConvergedConversion {
  converged::Problem problem;
  std::vector<EvaluationOrigin> origins;  // one per problem.points, same order
};

// The checked problem for the converged engine. Lengths stay in the file's
// length unit and stresses (moduli, pressures) in its stress unit, so that
// the results come out in the file's units with no conversion: stresses in
// its stress unit, displacements in its length unit, strains without unit.
// A given force enters only through the completed pressure and radius.
// Points run depth by depth in the file's order of depths, each depth over
// every point; a depth at an interface is on the side resolveDepth says.
// A depth at most 0.0001 in below a rigid base (which the checks accept, as
// the classic engine does) is taken at the base.
ConvergedConversion toConvergedProblem(const problem::ProblemDescription& description);

// The 27 quantities in other units: stresses and displacements converted,
// strains as they are.
QuantityValues quantitiesInUnits(const QuantityValues& values, const problem::Units& from, const problem::Units& to);

}  // namespace lamso5::results
