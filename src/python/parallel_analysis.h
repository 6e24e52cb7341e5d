// Many problems analysed on several threads, each with its own work area;
// the outcomes in the problems' order whatever the number of threads.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "python/loaded_problem.h"

namespace lamso5::python {

// jobs <= 0: one thread per processor. Never more threads than problems.
std::vector<problem::AnalysisOutcome> analyzeAll(const std::vector<std::shared_ptr<const LoadedProblem>>& problems,
                                                 std::optional<problem::Engine> engine, double tolerance, int jobs);

}  // namespace lamso5::python
