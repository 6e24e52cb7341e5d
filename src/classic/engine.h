// The one entry of the analysis engine: a data set in, an input error or
// complete results out. Needs no terminal and no file; the interactive
// analysis, the batch command, the tests and the benchmarks all call it.
#pragma once

#include "classic/input_error.h"
#include "classic/point_results.h"  // evaluatePointResults
#include "classic/work_area.h"
#include "model/problem_data.h"

namespace lamso5::classic {

// Copies the data set into the work area, builds the abscissae, checks the
// input and derives the tables. Returns InputError::None when accepted, else
// the first error. The completed load is in the work area; the data set
// stays as it was given, so it can be analysed and written again.
InputError validateInput(const ProblemDataSet& dataSet, AnalysisWorkArea& work);

// The loop over distinct distances and depths (layer coefficients, kernels,
// integration). Needs an accepted validateInput on the same work area.
void computeResponses(AnalysisWorkArea& work);

// evaluatePointResults (point_results.h) then gives the results of one
// depth, and inputErrorMessage (input_error.h) the words of an error.

// All of the above for every depth: InputError::None and complete results,
// or the input error.
InputError runEngine(const ProblemDataSet& dataSet, AnalysisWorkArea& work);

}  // namespace lamso5::classic
