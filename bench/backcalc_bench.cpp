// Backcalculation rate: three layers, nine sensors, drops with 1 % noise
// seeded 100 % off, fitted one after another on one core and across every
// core; the engine basins each fit needed are reported beside the rate.
#include <benchmark/benchmark.h>

#include <random>
#include <thread>

#include "backcalc/basin_fit.h"
#include "backcalc/drop_runner.h"
#include "converged/converged_engine.h"

namespace {

using namespace lamso5;

const std::vector<double> offsets{0, 200, 300, 450, 600, 900, 1200, 1500, 1800};

// The last layer has thickness 0 because the semi-infinite bottom leaves it without a lower edge.
converged::Structure truth() {
  return {{{150, 4000, 0.35}, {300, 250, 0.35}, {0, 80, 0.4}}, {}, converged::Bottom::SemiInfinite};
}

backcalc::FitStructure seeded() {
  backcalc::FitStructure fit;
  fit.seed = truth();
  const double factors[] = {2, 0.5, 2};
  // The seed is a reference into the fit, so the range is set around the shifted modulus, not the
  // true one. The second layer goes from 250 to 125 with a range of 1.25 to 12500, which still
  // holds the true value.
  for (int i = 0; i < 3; ++i) {
    double& seed = fit.seed.layers[i].modulus;
    seed *= factors[i];
    fit.ranges.push_back({seed / 100, seed * 100, false});
  }
  return fit;
}

// The exact basin is computed once, and each drop gets its own noise on a copy. The fixed
// generator seed repeats the same drops on every call, so a smaller count gives the first drops of
// a larger one.
std::vector<backcalc::Drop> noisyDrops(int count) {
  const std::vector<double> basin = converged::surfaceDeflections(truth(), {0, 0, 0.5659, 150}, offsets);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.01);
  std::vector<backcalc::Drop> drops;
  for (int i = 0; i < count; ++i) {
    backcalc::Drop drop{std::to_string(i), 0.5659, 150, offsets, basin};
    for (double& w : drop.deflections) w *= 1 + noise(random);
    drops.push_back(drop);
  }
  return drops;
}

void BM_BackcalcOneCore(benchmark::State& state) {
  const backcalc::FitStructure structure = seeded();
  const std::vector<backcalc::Drop> drops = noisyDrops(32);
  std::size_t i = 0;
  double evaluations = 0;
  for (auto _ : state) {
    // The index wraps round, so any iteration count works with 32 drops.
    const backcalc::Fit fit = backcalc::fitBasin(structure, drops[i++ % drops.size()]);
    evaluations += fit.evaluations;
    benchmark::DoNotOptimize(fit.moduli.data());
  }
  state.counters["fits/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["evaluations/fit"] = evaluations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackcalcOneCore)->Unit(benchmark::kMillisecond);

void BM_BackcalcAllCores(benchmark::State& state) {
  const backcalc::FitStructure structure = seeded();
  // hardware_concurrency may return 0 when the count is unknown; at least one job is kept.
  const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<backcalc::Drop> drops = noisyDrops(8 * jobs);
  for (auto _ : state) benchmark::DoNotOptimize(backcalc::fitDrops(structure, drops, jobs).data());
  state.counters["jobs"] = jobs;
  // One iteration fits the whole set, 64 drops with 8 jobs, so iterations are multiplied by the
  // set size.
  state.counters["fits/s"] = benchmark::Counter(static_cast<double>(state.iterations() * drops.size()),
                                                benchmark::Counter::kIsRate);
}
// Wall time is needed here, since the default CPU time of the main thread would leave out work
// done on other threads and inflate the rate.
BENCHMARK(BM_BackcalcAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
