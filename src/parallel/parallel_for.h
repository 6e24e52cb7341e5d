// One index range worked through by a pool of threads, each taking the next
// index from a shared counter, which a caller can stop between items.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

namespace lamso5::parallel {

// Calls body(i) once for every i in [0, count), on up to `workers` threads
// (0 or less: one per processor; never more than count), the calling thread
// one of them. Threads the system will not start are done without: the
// items go to those that did, the caller's at least.
//
// Before each item every thread looks at `stop`; once a stop is requested
// no further item starts and parallelFor returns false when the items under
// way have ended. The first exception a body throws stops the rest in the
// same way and is rethrown once every thread has ended. Returns true when
// every item ran.
bool parallelFor(std::size_t count, int workers, const std::function<void(std::size_t)>& body,
                 std::stop_token stop = {});

}  // namespace lamso5::parallel
