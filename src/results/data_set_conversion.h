// A classic data set as a converged problem: the same layers, base, loads
// and points, so that both engines can analyse one data set.
#pragma once

#include <optional>

#include "converged/converged_problem.h"
#include "model/problem_data.h"

namespace lamso5::results {

// The problem of a data set: layers top to bottom (a non-zero bottom
// thickness puts a rigid base under it, "FF" full friction, "NF" none),
// all interfaces bonded, one load per load position with the data set's
// pressure and radius (the missing one of total load, pressure and radius
// derived in single precision), and points depth by depth in ascending
// depth, each depth with every X-Y position in order; depths below a rigid
// base are left out, as the classic engine leaves them out. nullopt when
// the classic engine would reject the layers, base code or load
// description.
std::optional<converged::Problem> convergedProblemOf(const ProblemDataSet& dataSet);

}  // namespace lamso5::results
