// Data sets for the engine tests, written as tables of layers, loads,
// positions and depths, and access to the results of a run.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

#include "classic/engine.h"
#include "model/problem_data.h"
#include "support/input_error_print.h"

namespace lamso5::classic::testdata {

struct Layer {
  float modulus;
  float poissonRatio;
  float thickness;  // 0 for a semi-infinite bottom layer
};

struct Position {
  float x;
  float y;
};

struct Load {
  float totalLoad;
  float contactPressure;
  float loadRadius;
};

inline ProblemDataSet makeDataSet(std::initializer_list<Layer> layers, std::string_view baseInterface,
                                  Load load, std::initializer_list<Position> loads,
                                  std::initializer_list<Position> points,
                                  std::initializer_list<float> depths) {
  ProblemDataSet d;
  d.runTitle.assign("ENGINE TEST");
  d.layerCount = static_cast<int>(layers.size());
  d.loadCount = static_cast<int>(loads.size());
  d.pointCount = static_cast<int>(points.size());
  d.depthCount = static_cast<int>(depths.size());
  d.baseInterface.assign(baseInterface);
  int i = 0;
  for (const Layer& l : layers) {
    d.modulus[i] = l.modulus;
    d.poissonRatio[i] = l.poissonRatio;
    d.thickness[i++] = l.thickness;
  }
  i = 0;
  for (const Position& p : loads) {
    d.loadX[i] = p.x;
    d.loadY[i++] = p.y;
  }
  i = 0;
  for (const Position& p : points) {
    d.pointX[i] = p.x;
    d.pointY[i++] = p.y;
  }
  i = 0;
  for (float z : depths) d.depthZ[i++] = z;
  d.totalLoad = load.totalLoad;
  d.contactPressure = load.contactPressure;
  d.loadRadius = load.loadRadius;
  return d;
}

// The load of most tests: radius 6 in, pressure 100 psi.
inline constexpr Load standardLoad{0.0f, 100.0f, 6.0f};

// Runs the engine on the data set; fails the test on an input error.
inline std::unique_ptr<AnalysisWorkArea> analyse(const ProblemDataSet& dataSet) {
  auto work = std::make_unique<AnalysisWorkArea>();
  EXPECT_EQ(runEngine(dataSet, *work), InputError::None);
  return work;
}

// One result value: depth index and position index into the run's sorted
// depths and its positions.
inline float value(const AnalysisWorkArea& work, int depth, int point, ResultGroup group, int component) {
  return work.depthResults[depth].values[point][group][component];
}

}  // namespace lamso5::classic::testdata
