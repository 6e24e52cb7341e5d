// The non-interactive commands as the process runs them: help, version,
// usage errors, the analysis into standard output or the --output file,
// and the conversion.
#pragma once

#include "batch/command_line.h"

namespace lamso5::batch {

// A parsed command other than the interactive program, on the process's
// standard output and error; returns the exit status. The analysis goes to
// standard output, or, with --output, into an OutputFile (complete or not
// at all); the conversion always into an OutputFile. An output that is the
// same file as an input is refused before anything is read.
int runCommand(const Command& command);

}  // namespace lamso5::batch
