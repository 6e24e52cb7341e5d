// Data sets built in code for the data file tests, and the sample data
// files of examples/ that are made from them.
#pragma once

#include <string_view>
#include <vector>

#include "model/problem_data.h"

namespace lamso5::datafile {

// The tables below fill this by position: thickness, Poisson's ratio, then modulus. Swapping two
// numbers still compiles.
struct LayerRow {
  float thickness, poissonRatio, modulus;
};
struct PointXY {
  float x, y;
};
// Each sample gives two of the three values and leaves the third 0: 9000 and 80 without a radius,
// 100 and 6 without a load, or 4500 and 4.25 without a pressure.
struct LoadDescription {
  float totalLoad, contactPressure, loadRadius;
};

// Turns lists of rows into the parallel arrays and counts of a ProblemDataSet. Nothing here
// compares the list lengths with the room in those arrays, so callers must keep the lists within
// it. Elements past the counts keep their default values, which matters where whole data sets are
// compared.
inline ProblemDataSet makeDataSet(std::string_view title, const std::vector<LayerRow>& layers,
                                  std::string_view baseInterface, LoadDescription load,
                                  const std::vector<PointXY>& loads,
                                  const std::vector<PointXY>& points,
                                  const std::vector<float>& depths) {
  ProblemDataSet d;
  d.runTitle.assign(title);
  d.baseInterface.assign(baseInterface);
  // The counts are taken from the lists themselves, so they agree with the number of elements
  // filled below.
  d.layerCount = static_cast<int>(layers.size());
  d.loadCount = static_cast<int>(loads.size());
  d.pointCount = static_cast<int>(points.size());
  d.depthCount = static_cast<int>(depths.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    d.thickness[i] = layers[i].thickness;
    d.poissonRatio[i] = layers[i].poissonRatio;
    d.modulus[i] = layers[i].modulus;
  }
  d.totalLoad = load.totalLoad;
  d.contactPressure = load.contactPressure;
  d.loadRadius = load.loadRadius;
  // The comma joins both assignments into one statement; with a semicolon the second would fall
  // outside the loop.
  for (std::size_t i = 0; i < loads.size(); ++i) d.loadX[i] = loads[i].x, d.loadY[i] = loads[i].y;
  for (std::size_t i = 0; i < points.size(); ++i) d.pointX[i] = points[i].x, d.pointY[i] = points[i].y;
  for (std::size_t i = 0; i < depths.size(); ++i) d.depthZ[i] = depths[i];
  return d;
}

// A three-layer pavement under one dual-tire set (two wheels 13.5 in apart,
// 4500 lb each at 80 psi) with the given base modulus.
inline ProblemDataSet dualTirePavement(std::string_view title, float baseModulus) {
  // The points lie under one wheel, midway at 13.5 / 2 = 6.75, and under the other. The depths are
  // the surface, the interfaces at 6 and 6 + 12 = 18, and 24, which is 6 below the top of the last
  // layer. That layer has thickness 0 and goes with a blank base interface.
  return makeDataSet(title,
                     {{6.0f, 0.35f, 400000.0f}, {12.0f, 0.40f, baseModulus}, {0.0f, 0.45f, 7500.0f}},
                     "  ", {4500.0f, 80.0f, 0.0f}, {{0.0f, 0.0f}, {13.5f, 0.0f}},
                     {{0.0f, 0.0f}, {6.75f, 0.0f}, {13.5f, 0.0f}}, {0.0f, 6.0f, 18.0f, 24.0f});
}

// The name has no folder: the tests use it as it stands for the file they write and append it to
// the examples folder for the sample. The data sets stand in file order.
struct ExampleFile {
  const char* fileName;
  std::vector<ProblemDataSet> dataSets;
};

// Both example tests walk this list, so a new entry also needs its file in the examples folder. In
// the rigid base entries the last layer has a real thickness, and the deepest depth is its lower
// face: 4 + 10 + 48 = 62. The five-layer depths take in the interfaces at 2, 6, 14 and 24. The
// data sets of basemods.dat differ just in title and base modulus.
inline std::vector<ExampleFile> exampleFiles() {
  return {
      {"halfspc.dat",
       {makeDataSet("SUBGRADE HALF-SPACE", {{0.0f, 0.45f, 7500.0f}}, "  ", {9000.0f, 80.0f, 0.0f},
                    {{0.0f, 0.0f}}, {{0.0f, 0.0f}, {6.0f, 0.0f}, {12.0f, 0.0f}},
                    {0.0f, 6.0f, 12.0f, 24.0f})}},
      {"dualtire.dat", {dualTirePavement("3-LAYER DUAL TIRES", 30000.0f)}},
      {"rigidff.dat",
       {makeDataSet("RIGID BASE FULL FRIC",
                    {{4.0f, 0.35f, 400000.0f}, {10.0f, 0.40f, 30000.0f}, {48.0f, 0.45f, 7500.0f}},
                    "FF", {9000.0f, 80.0f, 0.0f}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}, {10.0f, 0.0f}},
                    {0.0f, 4.0f, 14.0f, 40.0f, 62.0f})}},
      {"rigidnf.dat",
       {makeDataSet("RIGID BASE NO FRICT.",
                    {{4.0f, 0.35f, 400000.0f}, {10.0f, 0.40f, 30000.0f}, {48.0f, 0.45f, 7500.0f}},
                    "NF", {0.0f, 100.0f, 6.0f}, {{0.0f, 0.0f}}, {{0.0f, 0.0f}, {10.0f, 0.0f}},
                    {0.0f, 4.0f, 14.0f, 40.0f, 62.0f})}},
      {"fivelayr.dat",
       {makeDataSet("5 LAYERS TANDEM AXLE",
                    {{2.0f, 0.35f, 500000.0f},
                     {4.0f, 0.35f, 400000.0f},
                     {8.0f, 0.40f, 30000.0f},
                     {10.0f, 0.40f, 15000.0f},
                     {0.0f, 0.45f, 7500.0f}},
                    "  ", {4500.0f, 0.0f, 4.25f},
                    {{0.0f, 0.0f}, {13.5f, 0.0f}, {0.0f, 50.0f}, {13.5f, 50.0f}},
                    {{0.0f, 0.0f}, {6.75f, 0.0f}, {6.75f, 25.0f}},
                    {0.0f, 2.0f, 6.0f, 14.0f, 24.0f, 36.0f})}},
      {"basemods.dat",
       {dualTirePavement("BASE 30000 PSI", 30000.0f), dualTirePavement("BASE 45000 PSI", 45000.0f),
        dualTirePavement("BASE 60000 PSI", 60000.0f)}},
  };
}

}  // namespace lamso5::datafile
