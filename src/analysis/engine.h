// The one entry of the analysis engine: a data set in, an error number or
// complete results out. Needs no terminal and no file; the interactive
// analysis, the batch command, the tests and the benchmarks all call it.
#pragma once

#include "analysis/input_check.h"    // inputErrorMessage
#include "analysis/point_results.h"  // evaluatePointResults
#include "analysis/work_area.h"
#include "model/problem_data.h"

namespace lamso5::analysis {

// Copies the data set into the work area, builds the abscissae, checks the
// input and derives the tables. Returns 0 when accepted, else the number
// 1..8 of the first error. A derived total load is stored into
// dataSet.totalLoad.
int validateInput(ProblemDataSet& dataSet, AnalysisWorkArea& work);

// The loop over distinct distances and depths (layer coefficients, kernels,
// integration). Needs an accepted validateInput on the same work area.
void computeResponses(AnalysisWorkArea& work);

// evaluatePointResults (point_results.h) then gives the results of one
// depth, and inputErrorMessage (input_check.h) the words of an error number.

// All of the above for every depth: 0 and complete results, or the error
// number.
int runEngine(ProblemDataSet& dataSet, AnalysisWorkArea& work);

}  // namespace lamso5::analysis
