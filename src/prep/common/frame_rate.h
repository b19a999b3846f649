#pragma once
// Frame rates as exact fractions, and frames and times moved from one rate to another with one
// rounding, so that no entry drifts however long the film.

#include <cstdint>
#include <string>
#include <string_view>

// Frames a second as numerator / denominator: 25/1, 24000/1001 for 23.976.
struct Rate {
  int64_t frames = 0;
  int64_t seconds = 1;
  bool operator==(const Rate&) const = default;
};

// The rates that files and copies of films are written at: above 0, at most this.
inline constexpr int64_t highestSourceRate = 1000;

// "25", "12.5", "23,976": a decimal rate, where 23.976, 29.97, 59.94 and their kin mean the
// 1000/1001 rates of NTSC video; false when the text is no such rate or out of range.
bool ParseRate(std::string_view text, Rate& rate);

// "25", "12.5", "23.976".
std::string RateName(Rate rate);

// The reader's whole rate for frames made at `rate`: an exact multiple or divisor of it from
// the reader's range where there is one (12.5 gives 25, 60 gives 30), else the nearest whole
// rate in that range.
int32_t ReaderRateFor(Rate rate);

// A count of hundredths of a second as seconds, its magnitude only: "147.45", "0.07".
std::string SecondsOfHundredths(int64_t hundredths);

// `value` × numerator / denominator (above 0), rounded to the nearest, halves away from zero: exact
// for every value a file can hold, and held at ±2^62 beyond it, far past any clock with room left
// to add to it.
int64_t Scaled(int64_t value, __int128 numerator, __int128 denominator);
