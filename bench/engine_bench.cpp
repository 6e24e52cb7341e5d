// Time of one whole analysis (input check, distances and depths, results of
// every depth) for three structures of growing size.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/engine.h"

namespace {

using lamso5::ProblemDataSet;
using lamso5::analysis::AnalysisWorkArea;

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
    ProblemDataSet copy = data;
    if (lamso5::analysis::runEngine(copy, *work) != 0) {
      state.SkipWithError("input rejected");
      break;
    }
    benchmark::DoNotOptimize(work->depthResults);
  }
  state.counters["distances"] = work->radiusCount;
}

BENCHMARK_CAPTURE(runAnalysis, single_layer, singleLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runAnalysis, three_layers_dual_tyres, dualTyres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runAnalysis, five_layers_rigid_base_ten_loads, fiveLayersOnRigidBase)->Unit(benchmark::kMillisecond);

}  // namespace
