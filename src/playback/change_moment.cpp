#include "playback/change_moment.h"

#include <algorithm>
#include <optional>

#include "platform/keyboard.h"
#include "playback/frame_division.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "playback/subtitle_scheduler.h"

namespace {

constexpr uint32_t hundredthsPerDay = 24 * 3600 * 100;
constexpr uint32_t longestWait = longestWaitMs / 10;

LocalTime TimeOfDay(uint32_t hundredths) {
  return LocalTime{
      static_cast<uint16_t>(hundredths / 360000), static_cast<uint16_t>(hundredths / 6000 % 60),
      static_cast<uint16_t>(hundredths / 100 % 60), static_cast<uint16_t>(hundredths % 100)};
}

// The hundredths after the last tick at which a tick first finds the position at `frame`, which
// lies ahead of it; none when the position falls back first, at the wrap of elapsedFrames or of
// the elapsed hundredths.
std::optional<uint64_t> HundredthsUntilPosition(int32_t frame) {
  // Below the largest 32-bit position, which the position reaches before it could wrap.
  const int64_t framesShort = int64_t{frame} - currentPosition();
  if (playback.elapsedFrames + framesShort >= elapsedFramesWrap) return std::nullopt;
  const TickReading& tick = LastTick();
  const uint64_t frames = FramesInHundredths(tick.elapsed, playback.frameRate) + framesShort;
  if (frames > UINT32_MAX) return std::nullopt;
  const uint64_t reached =
      FirstHundredthsReaching(static_cast<uint32_t>(frames), playback.frameRate);
  if (reached == hundredthsRange) return std::nullopt;
  return reached - tick.elapsed;
}

}  // namespace

ChangeMoment NextChangeMoment() {
  const std::optional<int32_t> frame = AwaitedFrame();
  if (!playback.running || (frame && *frame <= currentPosition())) return {true, {}};
  const uint32_t now = LastTick().timeOfDay;
  uint64_t wait = std::min(longestWait, hundredthsPerDay - now);
  if (frame) wait = std::min(wait, HundredthsUntilPosition(*frame).value_or(wait));
  return {false, TimeOfDay(static_cast<uint32_t>(now + wait))};
}
