// One pass of the command loop's own work against the recording fake, logging off: the tick
// (UpdateElapsed, ShowDueSubtitle), the choice of the moment to wait for and one key dispatch,
// without the wait itself.

#include <benchmark/benchmark.h>

#include <cstring>

#include "app/command_loop.h"
#include "playback/change_moment.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "playback/subtitle_scheduler.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"

namespace {

// A full table of two-second subtitles, the clock started ten minutes before now, and an
// entry on screen: the pass a running reader makes almost every time.
void RunningReader() {
  fake::Reset();
  fake::SetLogging(false);
  subtitleTable = SubtitleTable{};
  for (uint16_t i = 0; i < subtitleSlotCount; ++i) {
    SubtitleEntry& entry = subtitleTable.slots[i];
    std::memcpy(entry.text, "Hello|world", 11);
    entry.textLength = 11;
    entry.startFrame = i * 100;
    entry.endFrame = i * 100 + 50;
  }
  subtitleTable.entryCount = subtitleSlotCount;
  playback = PlaybackState{};
  playback.frameRate = defaultFrameRate;
  fake::SetTimeOfDay(12, 0, 0, 0);
  StartPlayback();
  fake::SetTimeOfDay(12, 10, 0, 0);
  playback.currentIndex = 150;  // 15000 frames in: the entry due then
  UpdateElapsed();
  ShowDueSubtitle();
}

void LoopPass(benchmark::State& state) {
  RunningReader();
  // "+" then "-": the position moves and comes back, so every pass does the same work.
  const uint8_t codes[] = {'+', '-'};
  size_t next = 0;
  for (auto _ : state) {
    UpdateElapsed();
    ShowDueSubtitle();
    benchmark::DoNotOptimize(NextChangeMoment());
    DispatchKey(codes[next]);
    next ^= 1;
  }
  benchmark::DoNotOptimize(playback);
}
BENCHMARK(LoopPass);

}  // namespace

BENCHMARK_MAIN();
