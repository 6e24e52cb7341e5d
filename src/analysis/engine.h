// The one entry of the analysis engine: a data set in, an error number or
// complete results out. Needs no terminal and no file; the interactive
// analysis, the batch command, the tests and the benchmarks all call it.
#pragma once

#include <string_view>

#include "analysis/work_area.h"
#include "core/problem_data.h"

namespace lamso5::analysis {

// Copies the data set into the work area, builds the abscissae, checks the
// input and derives the tables. Returns 0 when accepted, else the number
// 1..8 of the first error. A derived total load is stored into
// dataSet.totalLoad.
int validateInput(ProblemDataSet& dataSet, AnalysisWorkArea& work);

// The loop over distinct distances and depths (layer coefficients, kernels,
// integration). Needs an accepted validateInput on the same work area.
void computeResponses(AnalysisWorkArea& work);

// Superposes the loads and derives principal values and strains for one
// depth (0-based index into the sorted, trimmed depths); fills work.results
// and work.depthResults[depthIndex], sets currentLayer and depthIndex. An
// index outside the depths of the run changes nothing.
void evaluatePointResults(AnalysisWorkArea& work, int depthIndex);

// All of the above for every depth: 0 and complete results, or the error
// number.
int runEngine(ProblemDataSet& dataSet, AnalysisWorkArea& work);

// The message of input error 1..8, unpadded; empty for any other number.
std::string_view inputErrorMessage(int errorNumber);

}  // namespace lamso5::analysis
