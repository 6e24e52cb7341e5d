// Threads that take the next problem until none is left.
#include "python/parallel_analysis.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "textio/processor_count.h"

namespace lamso5::python {

std::vector<problem::AnalysisOutcome> analyzeAll(const std::vector<std::shared_ptr<const LoadedProblem>>& problems,
                                                 std::optional<problem::Engine> engine, double tolerance, int jobs) {
  std::vector<problem::AnalysisOutcome> outcomes(problems.size());
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    // Allocated once per thread: it is large and every analysis overwrites it.
    const auto work = std::make_unique<analysis::AnalysisWorkArea>();
    for (std::size_t i = next++; i < problems.size(); i = next++) {
      const LoadedProblem& problem = *problems[i];
      try {
        outcomes[i] = analyzeLoaded(problem, engineFor(problem, engine), tolerance, *work);
      } catch (const std::exception& error) {  // out of memory: that problem fails, not the interpreter
        outcomes[i].error = error.what();
      }
    }
  };
  const std::size_t threads =
      std::min<std::size_t>(problems.size(), static_cast<std::size_t>(jobs > 0 ? jobs : textio::processorCount()));
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  return outcomes;
}

}  // namespace lamso5::python
