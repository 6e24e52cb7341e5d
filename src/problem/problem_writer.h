// Writing problem descriptions as problem file text: JSON with a stable key
// order, one layer, load or point to a line.
#pragma once

#include <string>
#include <vector>

#include "problem/problem_description.h"

namespace lamso5::problem {

// One problem as an object, several as an array of them; ends with a line
// end. Numbers are the shortest decimal that reads back as the same double
// (whole numbers without a decimal point); a value that came from a 32-bit
// float through descriptionFromDataSet therefore reads back as that float.
std::string writeProblemFile(const std::vector<ProblemDescription>& problems);

}  // namespace lamso5::problem
