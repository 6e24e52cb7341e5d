// How many processors this process may run on: the default number of
// worker threads.
#pragma once

namespace lamso5::parallel {

// The processors of this process's affinity mask, else those of the
// machine; at least 1.
int processorCount();

}  // namespace lamso5::parallel
