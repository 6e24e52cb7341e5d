// Backcalculation for the Python package: the structure read from a
// problem file's keys (JSON text) or taken from a held problem, the drops
// given in the structure's units and made by the one drop builder; one drop
// or many in parallel.
#pragma once

#include <optional>
#include <stop_token>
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

// Every drop's fit on up to `jobs` threads (0: one per processor), in the
// requests' order; a faulty drop throws std::invalid_argument naming it
// ("drop 3: deflections: ...") before any is fitted. When `stop` is
// requested the drops not yet begun are left unfitted.
std::vector<DropFitOutcome> backcalcDrops(const problem::ProblemDescription& structure,
                                          const std::vector<DropRequest>& requests, int jobs, std::stop_token stop);

}  // namespace lamso5::python
