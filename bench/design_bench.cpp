// The design analysis of one structure: four seasons, five load groups
// (single, tandem and tridem axles, dual and single wheels, five tyre
// radii), a fatigue and a rutting criterion on three layers, with the
// converged engine on one core; counters give the engine computations
// (one per season) and the searches. Then the thickness search over it.
#include <benchmark/benchmark.h>

#include "../tests/design/design_fixture.h"
#include "design/design_evaluation.h"
#include "design/thickness_search.h"

namespace {

using namespace lamso5;

void BM_DesignFourSeasonsFiveGroups(benchmark::State& state) {
  const design::Design d = design::testing::fourSeasons();
  int calls = 0;
  for (auto _ : state) {
    const design::Evaluation e = design::evaluateDesign(d);
    calls = e.engineCalls;
    benchmark::DoNotOptimize(e.life);
  }
  state.counters["engine calls"] = calls;
  state.counters["searches"] = double(d.seasons.size() * d.loadGroups.size() * d.criteria.size());
}

// The same load groups all on one tyre radius (the radius given, not the
// pressure): one table per season instead of five.
void BM_DesignOneTyreRadius(benchmark::State& state) {
  design::Design d = design::testing::fourSeasons();
  for (design::LoadGroup& g : d.loadGroups) {
    g.axle.pressure.reset();
    g.axle.radius = 110;
  }
  for (auto _ : state) benchmark::DoNotOptimize(design::evaluateDesign(d).life);
}

void BM_DesignThicknessSearch(benchmark::State& state) {
  design::Design d = design::testing::fourSeasons();
  d.thickness = design::ThicknessSearch{0, 60, 400, 1};
  int evaluations = 0;
  for (auto _ : state) {
    const design::ThicknessOutcome found = design::designThickness(d);
    evaluations = found.found ? found.found->evaluations : 0;
    benchmark::DoNotOptimize(found.found);
  }
  state.counters["evaluations"] = evaluations;
}

}  // namespace

BENCHMARK(BM_DesignFourSeasonsFiveGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignOneTyreRadius)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignThicknessSearch)->Unit(benchmark::kMillisecond);
