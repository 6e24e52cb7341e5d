// Data sets for the tests of the interactive analysis, written as tables of
// layers, loads, positions and depths.
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/problem_data.h"

namespace lamso5::analysis::programdata {

struct Layer {
  float modulus;
  float poissonRatio;
  float thickness;  // 0 for a semi-infinite bottom layer
};

struct Position {
  float x;
  float y;
};

struct LoadValues {
  float totalLoad;
  float contactPressure;
  float loadRadius;
};

inline ProblemDataSet dataSet(std::string_view title, std::initializer_list<Layer> layers,
                              std::string_view baseInterface, LoadValues load,
                              std::initializer_list<Position> loads, std::initializer_list<Position> points,
                              std::initializer_list<float> depths) {
  ProblemDataSet d;
  d.runTitle.assign(title);
  d.layerCount = static_cast<int>(layers.size());
  d.loadCount = static_cast<int>(loads.size());
  d.pointCount = static_cast<int>(points.size());
  d.depthCount = static_cast<int>(depths.size());
  d.baseInterface.assign(baseInterface);
  int i = 0;
  for (const Layer& l : layers) {
    if (i == MaxLayers) break;
    d.modulus[i] = l.modulus;
    d.poissonRatio[i] = l.poissonRatio;
    d.thickness[i++] = l.thickness;
  }
  i = 0;
  for (const Position& p : loads) {
    if (i == MaxLoads) break;
    d.loadX[i] = p.x;
    d.loadY[i++] = p.y;
  }
  i = 0;
  for (const Position& p : points) {
    if (i == MaxPoints) break;
    d.pointX[i] = p.x;
    d.pointY[i++] = p.y;
  }
  i = 0;
  for (float z : depths) {
    if (i == MaxDepths) break;
    d.depthZ[i++] = z;
  }
  d.totalLoad = load.totalLoad;
  d.contactPressure = load.contactPressure;
  d.loadRadius = load.loadRadius;
  return d;
}

// One layer on the load axis: E 30000 psi, Poisson's ratio 0.35, a 6-inch
// load of 100 psi whose total load the input check derives; the depths are
// given out of order.
inline ProblemDataSet halfSpace() {
  return dataSet("HALF-SPACE CHECK", {{30000, 0.35f, 0}}, "  ", {0, 100, 6}, {{0, 0}}, {{0, 0}, {9, 0}},
                 {12, 0, 6, 3});
}

// Three layers on a rigid base without friction: the depth below the base
// is dropped.
inline ProblemDataSet rigidBase() {
  return dataSet("RIGID BASE NO FRICT.", {{400000, 0.35f, 4}, {30000, 0.4f, 10}, {7500, 0.45f, 48}}, "NF",
                 {9000, 80, 0}, {{0, 0}}, {{0, 0}, {10, 0}}, {0, 4, 14, 62, 70});
}

// Dual tires on three layers, ten positions across and between the tires.
inline ProblemDataSet dualTiresTenPositions() {
  return dataSet("3-LAYER DUAL TIRES", {{400000, 0.35f, 6}, {30000, 0.4f, 12}, {7500, 0.45f, 0}}, "  ",
                 {4500, 80, 0}, {{0, 0}, {13.5f, 0}},
                 {{0, 0}, {1.5f, 0}, {3, 0}, {4.5f, 0}, {6.75f, 0}, {9, 0}, {13.5f, 0}, {0, 4}, {6.75f, 4},
                  {20, 10}},
                 {0, 6, 18});
}

}  // namespace lamso5::analysis::programdata
