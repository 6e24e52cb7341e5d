// The results record as Python objects: numpy arrays of the depths and
// points, and the input as the check completed it as a dict.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "results/analysis_results.h"

namespace lamso5::python {

pybind11::array_t<double> depthsArray(const results::AnalysisResults& results);
pybind11::array_t<int> layersArray(const results::AnalysisResults& results);
pybind11::array_t<double> pointsArray(const results::AnalysisResults& results);  // [point, x or y]

// {"length": "mm", "stress": "MPa", "force": "kN"}
pybind11::dict unitsDict(const problem::Units& units);
// The layers, base, interfaces, loads (all three quantities), points and
// depths as processed, with the problem file's keys.
pybind11::dict inputDict(const results::AnalysisResults& results);

}  // namespace lamso5::python
