#include "platform/cores.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

// The process may be held to fewer cores than the machine has (taskset, a container's share):
// only those count.
TEST(AllowedCores, CountsTheAffinityNotTheMachine) {
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  if (CPU_COUNT(&original) < 3) GTEST_SKIP() << "needs 3 cores to hold the process to 2";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int core = 0, taken = 0; taken < 2; ++core) {
    if (CPU_ISSET(core, &original)) {
      CPU_SET(core, &two);
      ++taken;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const size_t held = AllowedCores();
  sched_setaffinity(0, sizeof original, &original);
  EXPECT_EQ(held, 2u);
  EXPECT_EQ(AllowedCores(), static_cast<size_t>(CPU_COUNT(&original)));
}

}  // namespace
