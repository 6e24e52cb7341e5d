// Data sets for the tests of the interactive analysis, built with the
// table form of the engine tests and given titles of their own.
#pragma once

#include <string_view>

#include "classic/engine_test_data.h"

namespace lamso5::interactive::programdata {

inline ProblemDataSet titled(ProblemDataSet dataSet, std::string_view title) {
  dataSet.runTitle.assign(title);
  return dataSet;
}

// One layer on the load axis: E 30000 psi, Poisson's ratio 0.35, a 6-inch
// load of 100 psi whose total load the input check derives; the depths are
// given out of order.
inline ProblemDataSet halfSpace() {
  return titled(classic::testdata::makeDataSet({{30000, 0.35f, 0}}, "  ", {0, 100, 6}, {{0, 0}}, {{0, 0}, {9, 0}},
                                      {12, 0, 6, 3}),
                "HALF-SPACE CHECK");
}

// Three layers on a rigid base without friction: the depth below the base
// is dropped.
inline ProblemDataSet rigidBase() {
  return titled(classic::testdata::makeDataSet({{400000, 0.35f, 4}, {30000, 0.4f, 10}, {7500, 0.45f, 48}}, "NF",
                                      {9000, 80, 0}, {{0, 0}}, {{0, 0}, {10, 0}}, {0, 4, 14, 62, 70}),
                "RIGID BASE NO FRICT.");
}

// Dual tires on three layers, ten positions across and between the tires.
inline ProblemDataSet dualTiresTenPositions() {
  return titled(classic::testdata::makeDataSet({{400000, 0.35f, 6}, {30000, 0.4f, 12}, {7500, 0.45f, 0}}, "  ",
                                      {4500, 80, 0}, {{0, 0}, {13.5f, 0}},
                                      {{0, 0}, {1.5f, 0}, {3, 0}, {4.5f, 0}, {6.75f, 0}, {9, 0}, {13.5f, 0},
                                       {0, 4}, {6.75f, 4}, {20, 10}},
                                      {0, 6, 18}),
                "3-LAYER DUAL TIRES");
}

}  // namespace lamso5::interactive::programdata
