// The problems handed out by parallelFor, each thread with its own work area.
#include "parallel_analysis.h"

#include <exception>

#include "converged/work_area.h"
#include "parallel/parallel_for.h"

namespace lamso5::python {

std::vector<AnalyzedProblem> analyzeAll(const std::vector<std::shared_ptr<const results::Input>>& problems,
                                        std::optional<results::Engine> engine, double tolerance, int jobs,
                                        std::stop_token stop) {
  std::vector<AnalyzedProblem> outcomes(problems.size());
  parallel::parallelFor(
      problems.size(), jobs,
      [&](std::size_t i) {
        try {
          // Kept per thread: the classic one is large, and every analysis
          // overwrites both.
          thread_local const std::unique_ptr<classic::AnalysisWorkArea> work =
              std::make_unique<classic::AnalysisWorkArea>();
          thread_local converged::WorkArea convergedWork;
          // The threads end with the run, and their last blocks with them.
          thread_local ValueBlocks blocks;
          results::AnalysisOutcome outcome = results::analyze(*problems[i], engine, tolerance, *work, &convergedWork);
          if (outcome.ok())
            outcomes[i].result =
                std::make_shared<CoreResult>(coreResult(std::move(*outcome.results), problems[i]->origin, blocks));
          else
            outcomes[i].error = std::move(outcome.error);
        } catch (const std::exception& error) {  // out of memory: that problem fails, not the interpreter
          outcomes[i].result.reset();
          outcomes[i].error = error.what();
        }
      },
      std::move(stop));
  return outcomes;
}

}  // namespace lamso5::python
