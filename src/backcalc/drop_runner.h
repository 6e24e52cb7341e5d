// Many drops fitted on one structure, in parallel over drops (each fit runs
// on one thread), the fits returned in the drops' order.
#pragma once

#include <functional>
#include <stop_token>
#include <vector>

#include "backcalc/basin_fit.h"

namespace lamso5::backcalc {

// The fit of every drop, fits[i] of drops[i], on up to `jobs` threads (at
// least one). The first exception a fit throws is rethrown here once every
// thread has stopped. Once `stop` is requested no further fit begins; the
// fits not made are left empty (no moduli). `fitted`, when given, is called
// after each fit on the thread that made it (for a progress count).
std::vector<Fit> fitDrops(const FitStructure& structure, const std::vector<Drop>& drops, int jobs,
                          const FitOptions& options = {}, std::stop_token stop = {},
                          const std::function<void()>& fitted = {});

}  // namespace lamso5::backcalc
