#include "platform/cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

size_t AllowedCores() {
  cpu_set_t allowed;
  // A machine with more cores than a cpu_set_t holds answers EINVAL: count its cores then.
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return std::max(1u, std::thread::hardware_concurrency());
  }
  return static_cast<size_t>(std::max(1, CPU_COUNT(&allowed)));
}
