// The input check of an analysis: the copy of the data set into the work
// area, the checks in their fixed order, the completion of the load and the
// tables derived for the solution.
#pragma once

#include "classic/input_error.h"
#include "classic/work_area.h"
#include "model/problem_data.h"

namespace lamso5::classic {

// Copies counts, layer properties, coordinates, depths and the load (counts
// beyond a capacity copy only what fits) and sets the integration settings.
void copyDataSet(const ProblemDataSet& dataSet, AnalysisWorkArea& work);

// Checks the copied data and derives the tables: InputError::None when
// accepted, else the first error found. The missing one of total load,
// pressure and radius is completed in the work area; the data set is only
// read.
InputError checkInput(const ProblemDataSet& dataSet, AnalysisWorkArea& work);

}  // namespace lamso5::classic
