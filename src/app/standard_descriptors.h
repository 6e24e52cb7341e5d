// The process's standard input, output and error, made sure of at start-up.
#pragma once

namespace lamso5::app {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes their place (a results file on
// descriptor 2 would receive the diagnostics).
void openMissingStandardDescriptors();

}  // namespace lamso5::app
