/*
 * Turns the local date and time into a frame position: StartPlayback stamps the start,
 * UpdateElapsed measures the distance from that stamp, and StopPlayback folds the result into
 * basePosition. The state lives in the global playback; only the last reading is kept here, for
 * LastTick. UpdateElapsed does not look at running, so a call while stopped would refill
 * elapsedFrames.
 */
#include "playback/playback_clock.h"

#include <algorithm>

#include "platform/graph.h"
#include "platform/local_clock.h"
#include "playback/frame_division.h"
#include "playback/playback_state.h"
#include "presentation/clock_face.h"
#include "subtitles/subtitle_table.h"

namespace {

TickReading lastTick;

uint32_t HundredthsOfDay(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
  return ((uint32_t{hour} * 3600 + uint32_t{minute} * 60 + second) * 100) + hundredths;
}

bool IsStartDate(const LocalDate& date) {
  const StartStamp& start = playback.startStamp;
  return date.year == start.year && date.month == start.month && date.day == start.day;
}

}  // namespace

void ResetPlayback() {
  playback.currentIndex = 0;
  playback.basePosition = 0;
  playback.elapsedFrames = 0;
  playback.adjustment = 0;
  playback.running = false;
  RedrawClockFace();
}

void RedrawClockFace() {
  GraphClear();
  DrawClockFace(currentPosition(), playback.frameRate);
}

void StartPlayback() {
  playback.running = true;
  GraphClear();
  playback.entryShown = false;
  StartStamp& start = playback.startStamp;
  const LocalDate date = ReadLocalDate();
  start.year = date.year;
  start.month = date.month;
  start.day = date.day;
  const LocalTime time = ReadLocalTime();
  start.hour = time.hour;
  start.minute = time.minute;
  start.second = time.second;
  start.hundredths = time.hundredths;
}

void StopPlayback() {
  playback.running = false;
  // Must come before the two zeroings below, since currentPosition sums those fields. With base
  // 100, elapsed 50 and adjustment -200 the sum is -50, which is stored as 0.
  playback.basePosition = std::max(currentPosition(), 0);
  playback.elapsedFrames = 0;
  playback.adjustment = 0;
  RedrawClockFace();
}

ClockOutcome UpdateElapsed() {
  const LocalDate date = ReadLocalDate();
  const LocalTime time = ReadLocalTime();
  if (!IsStartDate(date)) return ClockOutcome::dateChanged;
  const StartStamp& start = playback.startStamp;
  const uint32_t now = HundredthsOfDay(time.hour, time.minute, time.second, time.hundredths);
  const uint32_t started =
      HundredthsOfDay(start.hour, start.minute, start.second, start.hundredths);
  const uint32_t elapsed = now - started;  // a clock set back wraps, as unsigned
  // At 25 frames per second, 200 hundredths over a step of 4 give 50 frames.
  const uint32_t frames = FramesInHundredths(elapsed, playback.frameRate);
  playback.elapsedFrames = static_cast<int32_t>(frames % elapsedFramesWrap);
  lastTick = {now, elapsed};
  return ClockOutcome::sameDate;
}

const TickReading& LastTick() {
  return lastTick;
}

void ResyncIndex() {
  const int32_t p = currentPosition();
  for (uint16_t i = 0; i < subtitleTable.entryCount; ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    // Skipping instead of stopping finds entries that are out of start order too. With entries 10
    // to 20 and 30 to 40, position 25 leaves index 0 and position 35 gives index 1.
    if (p < entry.startFrame) continue;
    playback.currentIndex = i;
    if (p <= entry.endFrame) break;
  }
  playback.entryShown = false;
}
