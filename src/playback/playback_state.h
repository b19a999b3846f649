#pragma once
// The program-wide playback variables the whole reader runs on.

#include <cstdint>

// Local date and time of day at the last start of the clock.
struct StartStamp {
  uint16_t year;
  uint16_t month;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t hundredths;
};

struct PlaybackState {
  int32_t basePosition;   // folded in at the last stop, never negative
  int32_t elapsedFrames;  // since the last start, 0 to 359999; 0 while stopped
  int32_t adjustment;     // net seeks since the last stop
  bool running;
  uint16_t currentIndex;  // awaited or shown entry; 8191 once the table is used up
  bool entryShown;
  int32_t frameRate;  // one of the reader's rates, from argument 2 at start-up
  StartStamp startStamp;
};

extern PlaybackState playback;

// basePosition + elapsedFrames + adjustment, wrapping as 32-bit two's complement.
int32_t currentPosition();

// a + b wrapping as 32-bit two's complement, without signed overflow.
int32_t WrappingAdd(int32_t a, int32_t b);
