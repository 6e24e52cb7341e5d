// The converged engine's entry: a problem in, results that converge to the
// exact solution of the layered elastic equations out. Pure: no terminal,
// no files, no globals; any number of analyses may run at once.
#pragma once

#include <optional>
#include <string>

#include "converged/converged_problem.h"

namespace lamso5::converged {

// Why a problem cannot be solved, in words for the user; nullopt when it can.
std::optional<std::string> checkProblem(const Problem& problem);

// Solves an accepted problem (checkProblem returned nullopt). Throws
// std::invalid_argument with checkProblem's message otherwise.
Results analyze(const Problem& problem, const Options& options = {});

}  // namespace lamso5::converged
