#include "platform/cores.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <bit>

namespace {

// The process may be held to fewer cores than the machine has: only those count.
TEST(AllowedCores, CountsTheAffinityNotTheMachine) {
  DWORD_PTR original = 0;
  DWORD_PTR system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &original, &system));
  if (std::popcount(static_cast<unsigned long long>(original)) < 3) {
    GTEST_SKIP() << "needs 3 cores to hold the process to 2";
  }
  DWORD_PTR two = original & (original - 1);  // without the lowest core
  while (std::popcount(static_cast<unsigned long long>(two)) > 2) two &= two - 1;
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), two));
  const size_t held = AllowedCores();
  SetProcessAffinityMask(GetCurrentProcess(), original);
  EXPECT_EQ(held, 2u);
}

}  // namespace
