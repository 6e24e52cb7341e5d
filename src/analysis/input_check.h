// The input check of an analysis: the copy of the data set into the work
// area, the checks in their fixed order, the completion of the load and the
// tables derived for the solution.
#pragma once

#include <string_view>

#include "analysis/work_area.h"
#include "model/problem_data.h"

namespace lamso5::analysis {

// Copies counts, layer properties, coordinates, depths, pressure and radius
// (counts beyond a capacity copy only what fits) and sets the integration
// settings.
void copyDataSet(const ProblemDataSet& dataSet, AnalysisWorkArea& work);

// Checks the copied data and derives the tables; 0 when accepted, else the
// number 1..8 of the first error found. A derived total load is stored into
// dataSet.totalLoad.
int checkInput(ProblemDataSet& dataSet, AnalysisWorkArea& work);

// The message of input error 1..8, unpadded; empty for any other number.
std::string_view inputErrorMessage(int errorNumber);

}  // namespace lamso5::analysis
