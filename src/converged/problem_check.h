// What makes a converged problem unsolvable, in words for the user, and
// where its points lie in the structure.
#pragma once

#include <optional>
#include <string>

#include "converged/converged_problem.h"

namespace lamso5::converged {

std::optional<std::string> structureProblem(const Structure& structure);
std::optional<std::string> loadProblem(const Load& load, int index);
std::optional<std::string> toleranceProblem(const Options& options);

// The 0-based layer that holds depth z of an accepted structure: at a
// depth that is an interface (to rounding: within 1e-12 of its depth), the
// upper layer unless `side` asks for the lower one. `bottoms` are the layer bottoms (the last one
// infinite on a semi-infinite bottom).
int layerOfDepth(const std::vector<double>& bottoms, double z, InterfaceSide side);

}  // namespace lamso5::converged
