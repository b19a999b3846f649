#include "playback/frame_division.h"

#include <algorithm>
#include <bit>

namespace {

using Wide = unsigned __int128;

// A positive number significand × 2^exponent with the significand's top bit set: the value
// part of the extended format.
struct Extended {
  uint64_t significand;
  int exponent;
};

Extended FromInteger(uint64_t value) {
  const int shift = std::countl_zero(value);
  return {value << shift, -shift};
}

// a / b rounded to a 64-bit significand, to nearest with ties to even.
Extended Divide(Extended a, Extended b) {
  // Scaling the dividend so that the integer quotient has exactly 64 bits: a smaller
  // significand over the divisor lies in (1/2, 1) and takes one more bit of scale.
  const int scale = a.significand >= b.significand ? 63 : 64;
  const Wide dividend = Wide{a.significand} << scale;
  uint64_t quotient = static_cast<uint64_t>(dividend / b.significand);
  const uint64_t remainder = static_cast<uint64_t>(dividend % b.significand);
  int exponent = a.exponent - b.exponent - scale;
  const uint64_t toNext = b.significand - remainder;
  if (remainder > toNext || (remainder == toNext && (quotient & 1) != 0)) {
    if (++quotient == 0) {  // rounded up to 2^64
      quotient = uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {quotient, exponent};
}

// The integer part of a value below 2^64, so with a negative exponent.
uint64_t Truncate(Extended value) {
  return value.exponent <= -64 ? 0 : value.significand >> -value.exponent;
}

}  // namespace

uint32_t FramesInHundredths(uint32_t hundredths, int32_t frameRate) {
  if (hundredths == 0) return 0;
  const Extended step = Divide(FromInteger(100), FromInteger(static_cast<uint64_t>(frameRate)));
  // Below 2^32 × 30 / 100, so it fits.
  return static_cast<uint32_t>(Truncate(Divide(FromInteger(hundredths), step)));
}

namespace {

bool Reaches(uint64_t hundredths, uint32_t frames, int32_t frameRate) {
  return hundredths == hundredthsRange ||
         FramesInHundredths(static_cast<uint32_t>(hundredths), frameRate) >= frames;
}

}  // namespace

uint64_t FirstHundredthsReaching(uint32_t frames, int32_t frameRate) {
  // The exact quotient lands within a frame of the extended one, so the search from it takes a
  // step or two; it settles on the first count whatever the distance.
  const auto rate = static_cast<uint64_t>(frameRate);
  uint64_t hundredths = std::min((uint64_t{frames} * 100 + rate - 1) / rate, hundredthsRange);
  while (hundredths > 0 && Reaches(hundredths - 1, frames, frameRate)) --hundredths;
  while (!Reaches(hundredths, frames, frameRate)) ++hundredths;
  return hundredths;
}
