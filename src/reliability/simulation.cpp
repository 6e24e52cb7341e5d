// The simulation's checks against the design, its workers and progress.
#include "reliability/simulation.h"

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "parallel/parallel_for.h"
#include "reliability/design_samples.h"

namespace lamso5::reliability {
namespace {

// Turns a design and its reliability text into a checked Simulation, then runs it to a table and a
// summary. readSimulation stops at the first problem and reports it with the file name and a path.
// simulate either makes one run of the settings' samples or, when a target is set, leaves the runs
// to the thickness search. Both ways draw their workers from workersOf, which ties the job count,
// stop token and progress callback to the sample loop.
problem::ProblemError fileError(std::string_view fileName, std::string path, std::string what) {
  problem::ProblemError error;
  error.fileName = std::string(fileName);
  error.path = std::move(path);
  error.what = std::move(what);
  return error;
}

ForEachSample workersOf(const RunControl& control) {
  // The control is captured by reference, so it must outlive the returned function.
  return [&control](std::size_t count, const std::function<void(std::size_t)>& body) {
    // The counter belongs to one call of the loop, so progress starts again from zero with each
    // run of the thickness search.
    std::atomic<std::uint64_t> done{0};
    const std::thread::id caller = std::this_thread::get_id();
    return parallel::parallelFor(
        count, control.jobs,
        [&](std::size_t k) {
          body(k);
          const std::uint64_t now = ++done;
          // Samples of all workers are counted, but only the calling thread reports, so the
          // callback needs no locking. The numbers can jump, say from 3 to 8, and the last one
          // reported may be below count.
          if (control.progress && std::this_thread::get_id() == caller) control.progress(now);
        },
        control.stop);
  };
}

}  // namespace

SimulationRead readSimulation(design::Design design, std::string_view reliabilityText, std::string_view fileName) {
  const nlohmann::json block = nlohmann::json::parse(reliabilityText, nullptr, false);
  // Parsing is told not to throw; bad text comes back as a discarded value instead.
  if (block.is_discarded()) return {std::nullopt, fileError(fileName, "reliability", "not JSON")};
  if (const auto problem = simulationProblem(design)) return {std::nullopt, fileError(fileName, "reliability", *problem)};
  const DesignFacts facts = factsOf(design);
  auto read = readReliability(block, "reliability", facts.view());
  if (const auto* error = std::get_if<problem::FieldError>(&read))
    return {std::nullopt, fileError(fileName, error->path, error->what)};
  ReliabilitySettings settings = std::get<ReliabilitySettings>(std::move(read));
  if (settings.target && !design.thickness)
    return {std::nullopt, fileError(fileName, "reliability.target",
                                    "a target reliability needs the design's \"thickness\" search (layer, min, max)")};
  // The design is moved only here, since the checks above still read it.
  return {Simulation{std::move(design), std::move(settings)}, std::nullopt};
}

std::optional<SampleTable> runSimulation(const design::Design& design, const ReliabilitySettings& settings,
                                         SampleRange range, const RunControl& control) {
  return simulateDesign(design, settings, range, workersOf(control));
}

std::variant<SimulationResult, std::string, Interrupted> simulate(const Simulation& simulation, const RunControl& control) {
  const auto& [design, settings] = simulation;
  if (!settings.target) {
    std::optional<SampleTable> table = runSimulation(design, settings, {0, settings.samples}, control);
    if (!table) return Interrupted{};
    // The summary must be made before the table is moved into the result.
    ReliabilitySummary summary = summarize(*table);
    return SimulationResult{std::move(*table), std::move(summary), std::nullopt, 1};
  }
  try {
    auto found = thicknessAtReliability(design, settings, workersOf(control));
    if (auto* error = std::get_if<std::string>(&found)) return std::move(*error);
    ReliableThickness& thickness = std::get<ReliableThickness>(found);
    ReliabilitySummary summary = summarize(thickness.samples);
    return SimulationResult{std::move(thickness.samples), std::move(summary), thickness.thickness, thickness.simulations};
  } catch (const Interrupted&) {
    // A stop during the search arrives as an exception, whereas runSimulation signals it with
    // nullopt; callers see Interrupted either way.
    return Interrupted{};
  }
}

}  // namespace lamso5::reliability
