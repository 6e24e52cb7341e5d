// The converged engine's entry: a problem in, results that converge to the
// exact solution of the layered elastic equations out. Pure: no terminal,
// no files, no globals; any number of analyses may run at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converged/converged_problem.h"

namespace lamso5::converged {

// Why a problem cannot be solved, in words for the user; nullopt when it can.
std::optional<std::string> checkProblem(const Problem& problem);

// Solves an accepted problem (checkProblem returned nullopt). Throws
// std::invalid_argument with checkProblem's message otherwise, and with
// its own when the points lie so far from the loads that the transform
// tables would not fit in memory.
Results analyze(const Problem& problem, const Options& options = {});

// The surface vertical displacement (positive downwards) of one load at
// each offset from its centre: the deflection basin that backcalculation
// fits, with only what that needs computed. Throws std::invalid_argument
// on an unsolvable structure or load, a negative offset, or an offset too
// far for the tables to fit in memory.
std::vector<double> surfaceDeflections(const Structure& structure, const Load& load,
                                       const std::vector<double>& offsets, const Options& options = {});

}  // namespace lamso5::converged
