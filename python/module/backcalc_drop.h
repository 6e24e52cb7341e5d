// One drop's backcalculation for the Python package: the structure read
// from a problem file's keys (JSON text) or taken from a held problem, the
// drop given in the structure's units.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "backcalc/basin_fit.h"
#include "problem/problem_description.h"

namespace lamso5::python {

// The structure a problem object's JSON text describes, read and checked
// for backcalculation (its ranges taken). Throws ProblemFailure.
problem::ProblemDescription structureFromJson(std::string_view text);

struct DropRequest {
  std::vector<double> offsets;
  std::vector<double> deflections;
  double radius = 0;
  std::optional<double> pressure;  // exactly one of the two
  std::optional<double> force;
};

struct DropFitOutcome {
  backcalc::Drop drop;
  backcalc::Fit fit;
};

// The fit of one drop on the structure. A structure the fit cannot take
// throws ProblemFailure; faulty drop values (counts, signs, pressure and
// force both or neither given) throw std::invalid_argument with the
// argument's name.
DropFitOutcome backcalcDrop(const problem::ProblemDescription& structure, const DropRequest& request);

}  // namespace lamso5::python
