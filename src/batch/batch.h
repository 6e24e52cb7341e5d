// The batch command as the process runs it: help, version, usage errors,
// and the analysis into standard output or the --output file.
#pragma once

#include <string>
#include <vector>

#include "batch/command_line.h"

namespace lamso5::batch {

// The whole command on the process's standard output and error; returns
// the exit status. The output goes to standard output, or, with --output,
// into an OutputFile (complete or not at all). An output that is the same
// file as an input is refused before anything is read.
int runBatchCommand(const std::vector<std::string>& words);

}  // namespace lamso5::batch
