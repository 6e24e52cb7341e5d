// The reading end of the analyze command: every data set and problem of the
// input files in order, each handed on as a job, with the files that give
// none named.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/job.h"

namespace lamso5::batch {

// Where the reader hands each job; false once the run is stopping.
using JobTaker = std::function<bool(Job)>;

// The jobs of the files in turn; the units of the first data set or
// problem read become every job's output units. Stops when take says so.
void readInputs(const JobTaker& take, const std::vector<std::string>& files);

}  // namespace lamso5::batch
