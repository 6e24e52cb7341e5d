// Monte Carlo rate: samples of the four-season, five-load-group design of
// the design tests (three layers, fatigue and rutting) with every layer's
// modulus and the asphalt's thickness varying, on one core and on every
// core; a counter gives the time per sample. The ratio of the two rates in
// one run is the scaling.
#include <benchmark/benchmark.h>

#include "../tests/design/design_fixture.h"
#include "parallel/parallel_for.h"
#include "parallel/processor_count.h"
#include "reliability/design_samples.h"

namespace {

using namespace lamso5;

reliability::ReliabilitySettings settings(std::uint64_t samples) {
  return {samples, 1, {{{.modulusCv = 0.25, .thicknessSd = 8}, {.modulusCv = 0.3}, {.modulusCv = 0.35}}, 0.1},
          std::nullopt};
}

void simulate(benchmark::State& state, int workers, std::uint64_t samples) {
  const design::Design design = design::testing::fourSeasons();
  const reliability::ForEachSample forEach = [workers](std::size_t n, const std::function<void(std::size_t)>& body) {
    return parallel::parallelFor(n, workers, body);
  };
  std::uint64_t first = 0;
  for (auto _ : state) {
    // Fresh samples every iteration: nothing of one carries to the next.
    benchmark::DoNotOptimize(reliability::simulateDesign(design, settings(samples), {first, samples}, forEach));
    first += samples;
  }
  state.counters["samples/s"] = benchmark::Counter(double(state.iterations() * samples), benchmark::Counter::kIsRate);
  state.counters["s/sample"] =
      benchmark::Counter(double(state.iterations() * samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["workers"] = workers;
}

void BM_ReliabilityOneCore(benchmark::State& state) { simulate(state, 1, 200); }
void BM_ReliabilityAllCores(benchmark::State& state) { simulate(state, parallel::processorCount(), 5000); }

}  // namespace

BENCHMARK(BM_ReliabilityOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReliabilityAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
