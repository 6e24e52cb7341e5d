// The drop runner: threads take the next drop from one shared counter and
// write its fit into its own slot, so the order needs no sorting.
#include "backcalc/drop_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace lamso5::backcalc {

std::vector<Fit> fitDrops(const FitStructure& structure, const std::vector<Drop>& drops, int jobs,
                          const FitOptions& options) {
  std::vector<Fit> fits(drops.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto work = [&] {
    for (std::size_t i = next++; i < drops.size(); i = next++) {
      try {
        fits[i] = fitBasin(structure, drops[i], options);
      } catch (...) {
        const std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        next = drops.size();
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1), std::max<std::size_t>(drops.size(), 1));
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  return fits;
}

}  // namespace lamso5::backcalc
