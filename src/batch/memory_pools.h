// The C library's memory pools under an address-space limit (ulimit -v):
// fewer of them, so that the workers do not spend their time failing to
// map new ones.
#pragma once

#include <string>

namespace lamso5::batch {

// Caps the pools the allocator may make for `workers` threads when the
// address space is limited; returns the note to show ("the address space
// is limited to 390 MB: 8 workers share 1 memory pool"), empty when no cap
// was needed. Call it before the workers allocate.
std::string shareMemoryPools(int workers);

}  // namespace lamso5::batch
