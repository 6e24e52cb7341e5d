// Each pool of the C library's allocator beyond the first reserves 64 MB of
// address space when it is made, one for every thread up to eight per
// processor. Under a limit of a few hundred megabytes most of those
// reservations fail, and every allocation of a thread without a pool tries
// again: a run with eight workers took 40 times as long as with one. A
// quarter of the limit goes to pools; the rest is left to the analyses and
// the threads' stacks.
#include "batch/memory_pools.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>

namespace lamso5::batch {
namespace {

constexpr unsigned long long poolReservation = 64ULL << 20;
constexpr unsigned long long shareForPools = 4;

}  // namespace

std::string shareMemoryPools(int workers) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || workers < 2) return {};
  const unsigned long long bytes = limit.rlim_cur;
  const int pools = static_cast<int>(
      std::clamp<unsigned long long>(bytes / shareForPools / poolReservation, 1, static_cast<unsigned long long>(workers)));
  if (pools >= workers) return {};
  ::mallopt(M_ARENA_MAX, pools);
  return "lamso5: the address space is limited to " + std::to_string(bytes >> 20) + " MB: " + std::to_string(workers) +
         " workers share " + std::to_string(pools) + (pools == 1 ? " memory pool" : " memory pools");
}

}  // namespace lamso5::batch
