// Time of one whole analysis (input check, distances and depths, results of
// every depth) for structures of growing size, by the classic engine and by
// the converged engine at its default tolerance, and of the surface
// deflection basin that backcalculation evaluates over and over.
#include <benchmark/benchmark.h>

#include <memory>

#include "classic/engine.h"
#include "results/data_set_conversion.h"
#include "converged/converged_engine.h"

namespace {

using lamso5::ProblemDataSet;
using lamso5::classic::AnalysisWorkArea;

void setLayers(ProblemDataSet& d, std::initializer_list<std::array<float, 3>> layers) {
  d.layerCount = static_cast<int>(layers.size());
  int i = 0;
  for (const auto& l : layers) {
    d.modulus[i] = l[0];
    d.poissonRatio[i] = l[1];
    d.thickness[i++] = l[2];
  }
}

void setGrid(ProblemDataSet& d, int points, int depths) {
  d.pointCount = points;
  for (int i = 0; i < points; ++i) {
    d.pointX[i] = 2.5f * i;
    d.pointY[i] = i % 3 == 0 ? 0.0f : 1.5f * i;
  }
  d.depthCount = depths;
  for (int i = 0; i < depths; ++i) d.depthZ[i] = 3.0f * i;
}

// (a) one layer, one load, one position, one depth.
ProblemDataSet singleLayer() {
  ProblemDataSet d;
  setLayers(d, {{30000, 0.35f, 0}});
  d.loadCount = 1;
  d.pointCount = 1;
  d.pointX[0] = 4;
  d.depthCount = 1;
  d.depthZ[0] = 5;
  d.contactPressure = 100;
  d.loadRadius = 6;
  return d;
}

// (b) three layers on a semi-infinite subgrade under dual tyres 13.5 in
// apart; 10 positions, 10 depths.
ProblemDataSet dualTyres() {
  ProblemDataSet d;
  setLayers(d, {{400000, 0.35f, 4}, {40000, 0.4f, 8}, {15000, 0.45f, 0}});
  d.loadCount = 2;
  d.loadX[1] = 13.5f;
  setGrid(d, 10, 10);
  d.totalLoad = 4500;
  d.contactPressure = 80;
  return d;
}

// (c) five layers on a rigid base with full friction, 10 loads, 10
// positions, 10 depths.
ProblemDataSet fiveLayersOnRigidBase() {
  ProblemDataSet d;
  setLayers(d, {{500000, 0.3f, 3}, {200000, 0.35f, 5}, {50000, 0.35f, 6}, {20000, 0.4f, 8}, {10000, 0.45f, 20}});
  d.baseInterface.assign("FF");
  d.loadCount = 10;
  for (int i = 0; i < 10; ++i) {
    d.loadX[i] = 13.5f * (i % 5);
    d.loadY[i] = i < 5 ? 0.0f : 50.0f;
  }
  setGrid(d, 10, 10);
  d.contactPressure = 100;
  d.loadRadius = 6;
  return d;
}

void runAnalysis(benchmark::State& state, ProblemDataSet (*make)()) {
  const ProblemDataSet data = make();
  auto work = std::make_unique<AnalysisWorkArea>();
  for (auto _ : state) {
    if (lamso5::classic::runEngine(data, *work) != lamso5::classic::InputError::None) {
      state.SkipWithError("input rejected");
      break;
    }
    benchmark::DoNotOptimize(work->depthResults);
  }
  state.counters["distances"] = work->radiusCount;
}

// (e) a 200 in top layer (the case that breaks an unscaled formulation):
// the load axis and an offset at the surface, in the thick layer and below.
ProblemDataSet thickTopLayer() {
  ProblemDataSet d;
  setLayers(d, {{400000, 0.35f, 200}, {30000, 0.4f, 12}, {7500, 0.45f, 0}});
  d.loadCount = 1;
  d.pointCount = 2;
  d.pointX[1] = 12;
  d.depthCount = 6;
  const float depths[] = {0, 6, 100, 200, 212, 250};
  for (int i = 0; i < 6; ++i) d.depthZ[i] = depths[i];
  d.totalLoad = 4500;
  d.contactPressure = 80;
  return d;
}

void runConverged(benchmark::State& state, ProblemDataSet (*make)()) {
  const std::optional<lamso5::converged::Problem> problem = lamso5::results::convergedProblemOf(make());
  if (!problem) {
    state.SkipWithError("data set not converted");
    return;
  }
  for (auto _ : state) {
    lamso5::converged::Results results = lamso5::converged::analyze(*problem);
    benchmark::DoNotOptimize(results.points.data());
  }
  state.counters["points"] = static_cast<double>(problem->points.size());
}

// The same with one work area kept across the analyses, as the classic
// engine's is above.
void runConvergedInWorkArea(benchmark::State& state, ProblemDataSet (*make)()) {
  const std::optional<lamso5::converged::Problem> problem = lamso5::results::convergedProblemOf(make());
  if (!problem) {
    state.SkipWithError("data set not converted");
    return;
  }
  lamso5::converged::WorkArea work;
  for (auto _ : state) {
    lamso5::converged::Results results = lamso5::converged::analyze(*problem, {}, work);
    benchmark::DoNotOptimize(results.points.data());
  }
  state.counters["points"] = static_cast<double>(problem->points.size());
}

// (d) a falling-weight deflection basin: three layers (mm, MPa), one
// 150 mm plate, nine sensors from 0 to 1800 mm.
void deflectionBasin(benchmark::State& state) {
  const lamso5::converged::Structure structure{{{150, 3000, 0.30}, {600, 200, 0.35}, {0, 40, 0.40}}, {}, {}};
  const lamso5::converged::Load plate{0, 0, 0.707, 150};
  const std::vector<double> offsets = {0, 200, 300, 450, 600, 900, 1200, 1500, 1800};
  for (auto _ : state) {
    std::vector<double> basin = lamso5::converged::surfaceDeflections(structure, plate, offsets);
    benchmark::DoNotOptimize(basin.data());
  }
}

// (d) the same basin through the classic engine: the structure in inches
// and psi, the nine sensors as positions at the surface.
ProblemDataSet classicBasinDataSet() {
  constexpr float mm = 1 / 25.4f, mpa = 145.0377f;
  ProblemDataSet d;
  setLayers(d, {{3000 * mpa, 0.30f, 150 * mm}, {200 * mpa, 0.35f, 600 * mm}, {40 * mpa, 0.40f, 0}});
  d.loadCount = 1;
  const float offsets[] = {0, 200, 300, 450, 600, 900, 1200, 1500, 1800};
  d.pointCount = 9;
  for (int i = 0; i < 9; ++i) d.pointX[i] = offsets[i] * mm;
  d.depthCount = 1;
  d.depthZ[0] = 0;
  d.contactPressure = 0.707f * mpa;
  d.loadRadius = 150 * mm;
  return d;
}

void classicBasin(benchmark::State& state) { runAnalysis(state, classicBasinDataSet); }

BENCHMARK_CAPTURE(runAnalysis, single_layer, singleLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runAnalysis, three_layers_dual_tyres, dualTyres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runAnalysis, five_layers_rigid_base_ten_loads, fiveLayersOnRigidBase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runAnalysis, thick_top_layer, thickTopLayer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runConverged, three_layers_dual_tyres, dualTyres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runConverged, five_layers_rigid_base_ten_loads, fiveLayersOnRigidBase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runConverged, thick_top_layer, thickTopLayer)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runConvergedInWorkArea, three_layers_dual_tyres, dualTyres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runConvergedInWorkArea, five_layers_rigid_base_ten_loads, fiveLayersOnRigidBase)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(deflectionBasin)->Unit(benchmark::kMicrosecond);
BENCHMARK(classicBasin)->Unit(benchmark::kMicrosecond);

}  // namespace
