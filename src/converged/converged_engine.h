// The converged engine's entry: a problem in, results that converge to the
// exact solution of the layered elastic equations out. Pure: no terminal,
// no files, no globals; any number of analyses may run at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converged/converged_problem.h"
#include "converged/work_area.h"

namespace lamso5::converged {

// Why a problem cannot be solved, in words for the user; nullopt when it can.
std::optional<std::string> checkProblem(const Problem& problem);

// Solves an accepted problem (checkProblem returned nullopt). Throws
// std::invalid_argument with checkProblem's message otherwise, and with
// its own when the points lie so far from the loads that the transform
// tables would not fit in memory.
Results analyze(const Problem& problem, const Options& options = {});
// The same in a work area the caller keeps between analyses (see
// WorkArea): the same results, without allocating the tables anew.
Results analyze(const Problem& problem, const Options& options, WorkArea& work);

// The surface vertical displacement (positive downwards) of one load at
// each offset from its centre: the deflection basin that backcalculation
// fits, with only what that needs computed. Throws std::invalid_argument
// on an unsolvable structure or load, a negative offset, or an offset too
// far for the tables to fit in memory.
std::vector<double> surfaceDeflections(const Structure& structure, const Load& load,
                                       const std::vector<double>& offsets, const Options& options = {});

class BasinPlan;

// The same basin for many structures (a fit's evaluations): the grid and
// the Bessel values of the fixed offsets are laid once, for a layout
// structure whose kernels vary over the longest lengths any of them has:
// every layer at its stiffest but the last, which is at its softest and
// thickest (the top layer as thick as in all of them). A structure whose
// top layer differs gets a grid of its own. Immutable: many threads may
// share one.
class BasinEvaluator {
 public:
  BasinEvaluator(const Structure& layout, const Load& load, std::vector<double> offsets, const Options& options = {});
  // The basin on `structure`, as surfaceDeflections gives it; throws as it does.
  std::vector<double> deflections(const Structure& structure) const;
  // The same in a work area the caller keeps between evaluations (one per
  // thread): the basin is the work area's, valid until its next use.
  const std::vector<double>& deflections(const Structure& structure, WorkArea& work) const;

 private:
  Load load_;
  std::vector<double> offsets_;
  Options options_;
  std::shared_ptr<const BasinPlan> plan_;
};

}  // namespace lamso5::converged
