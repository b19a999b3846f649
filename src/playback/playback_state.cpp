/*
 * The shared state starts zeroed, so frameRate is 0 until set; sums go through uint32_t to wrap.
 */
#include "playback/playback_state.h"

PlaybackState playback;

int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t currentPosition() {
  return WrappingAdd(playback.basePosition,
                     WrappingAdd(playback.elapsedFrames, playback.adjustment));
}
