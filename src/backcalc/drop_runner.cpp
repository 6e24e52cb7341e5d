// The drop runner: parallelFor hands out the drops, and each fit goes into
// its own slot, so the order needs no sorting.
#include "backcalc/drop_runner.h"

#include <algorithm>

#include "parallel/parallel_for.h"

namespace lamso5::backcalc {

std::vector<Fit> fitDrops(const FitStructure& structure, const std::vector<Drop>& drops, int jobs,
                          const FitOptions& options, std::stop_token stop, const std::function<void()>& fitted) {
  std::vector<Fit> fits(drops.size());
  parallel::parallelFor(drops.size(), std::max(jobs, 1),
                        
                        [&](std::size_t i) {
                          fits[i] = fitBasin(structure, drops[i], options);
                          if (fitted) fitted();
                        },
                        std::move(stop));
  return fits;
}

}  // namespace lamso5::backcalc
