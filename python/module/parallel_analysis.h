// Many problems analysed on several threads, each with its own work area;
// the outcomes in the problems' order whatever the number of threads, each
// result's values already moved into blocks the worker's results share.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <stop_token>
#include <vector>

#include "result_values.h"
#include "results/input.h"

namespace lamso5::python {

// A problem's result, made by the worker that analysed it, or why it was
// not analysed.
struct AnalyzedProblem {
  std::shared_ptr<CoreResult> result;
  std::string error;
};

// jobs <= 0: one thread per processor. Never more threads than problems.
// Once `stop` is requested no further problem starts; those not analysed
// then have neither results nor an error.
std::vector<AnalyzedProblem> analyzeAll(const std::vector<std::shared_ptr<const results::Input>>& problems,
                                        std::optional<results::Engine> engine, double tolerance, int jobs,
                                        std::stop_token stop = {});

}  // namespace lamso5::python
