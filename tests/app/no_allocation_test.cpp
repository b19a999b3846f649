// The tick, the choice of the moment to wait for and the key commands allocate nothing: every
// operator new of this test binary is counted while `counting` is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app/command_loop.h"
#include "platform/keyboard.h"
#include "playback/change_moment.h"
#include "playback/playback_clock.h"
#include "playback/subtitle_scheduler.h"
#include "support/reader_fixture.h"

namespace {

bool counting = false;
int allocations = 0;

}  // namespace

void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}

namespace {

TEST(NoAllocation, InTheTickTheWaitOrTheKeyCommands) {
  StartFresh();
  LoadEntries({{0, 3, "Hello|world"}, {5, 1000, "second"}});
  fake::SetLogging(false);
  fake::SetPauseAdvancesClock(true);
  StartPlayback();
  counting = true;
  for (int pass = 0; pass < 2000; ++pass) {
    UpdateElapsed();
    ShowDueSubtitle();
    const ChangeMoment next = NextChangeMoment();
    next.dueNow ? PauseMs(2) : WaitForKeyOrCloseUntil(next.moment);
    DispatchKey(static_cast<uint8_t>(pass));  // Enter and every seek, in both states
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
