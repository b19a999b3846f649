#include "prep/common/frame_rate.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "prep/common/characters.h"
#include "subtitles/subtitle_loader.h"

namespace {

constexpr int maximumFractionDigits = 6;

// The digits of `text` as a whole number of at most `most` digits.
bool ReadDigits(std::string_view text, int most, int64_t& value) {
  if (text.empty() || text.size() > static_cast<size_t>(most)) return false;
  value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

int64_t PowerOfTen(size_t exponent) {
  int64_t power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

// 23.976 and 23.98 stand for 24000/1001: a rate with a fraction that lies this close to a whole
// rate × 1000/1001 is taken for it.
constexpr long double ntscTolerance = 0.006L;

Rate WithNtscReading(Rate written) {
  if (written.seconds == 1) return written;
  const long double value = static_cast<long double>(written.frames) / written.seconds;
  const int64_t whole = static_cast<int64_t>(value * 1.001L + 0.5L);
  const long double ntsc = static_cast<long double>(whole) * 1000 / 1001;
  if (whole > 0 && value - ntsc < ntscTolerance && ntsc - value < ntscTolerance)
    return {whole * 1000, 1001};
  return written;
}

}  // namespace

bool ParseRate(std::string_view text, Rate& rate) {
  const size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  int64_t wholeValue = 0, fractionValue = 0;
  if (!ReadDigits(whole, 4, wholeValue)) return false;
  if (point != std::string_view::npos &&
      !ReadDigits(fraction, maximumFractionDigits, fractionValue))
    return false;
  const int64_t scale = PowerOfTen(fraction.size());
  Rate written{wholeValue * scale + fractionValue, scale};
  if (written.frames <= 0 || written.frames > highestSourceRate * scale) return false;
  const int64_t common = std::gcd(written.frames, written.seconds);
  written.frames /= common;
  written.seconds /= common;
  rate = WithNtscReading(written);
  return true;
}

std::string RateName(Rate rate) {
  if (rate.seconds == 1) return std::to_string(rate.frames);
  if (rate.seconds == 1001) {
    // Three decimals, as the rate is usually written: 23.976, 29.970 shortened to 29.97.
    std::string name = std::to_string(Scaled(rate.frames, 1000, rate.seconds));
    name.insert(name.size() - 3, ".");
    while (name.back() == '0') name.pop_back();
    return name;
  }
  // Every rate read is a decimal of at most that many digits, which this writes again.
  std::string name = std::to_string(rate.frames / rate.seconds) + ".";
  int64_t rest = rate.frames % rate.seconds;
  for (int digit = 0; digit < maximumFractionDigits && rest != 0; ++digit) {
    rest *= 10;
    name += static_cast<char>('0' + rest / rate.seconds);
    rest %= rate.seconds;
  }
  return name;
}

int32_t ReaderRateFor(Rate rate) {
  for (int64_t factor = 1; factor <= highestFrameRate; ++factor) {
    if ((rate.frames * factor) % rate.seconds == 0 &&
        IsReaderFrameRate(rate.frames * factor / rate.seconds))
      return static_cast<int32_t>(rate.frames * factor / rate.seconds);
    if (rate.frames % (rate.seconds * factor) == 0 &&
        IsReaderFrameRate(rate.frames / (rate.seconds * factor)))
      return static_cast<int32_t>(rate.frames / (rate.seconds * factor));
  }
  const int64_t nearest = Scaled(1, rate.frames, rate.seconds);
  if (nearest < lowestFrameRate) return lowestFrameRate;
  return static_cast<int32_t>(nearest > highestFrameRate ? highestFrameRate : nearest);
}

std::string SecondsOfHundredths(int64_t hundredths) {
  const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  const int64_t fraction = magnitude % 100;
  return std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

int64_t Scaled(int64_t value, __int128 numerator, __int128 denominator) {
  const __int128 farthest = INT64_C(1) << 62;
  const __int128 largest = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);
  const __int128 magnitude = value < 0 ? -static_cast<__int128>(value) : value;
  const __int128 factor = numerator < 0 ? -numerator : numerator;
  // A product past 128 bits is, over any rate's denominator, far past every frame of the clock.
  __int128 rounded = farthest;
  if (magnitude == 0 || factor <= largest / magnitude) {
    const __int128 product = magnitude * factor;
    rounded =
        std::min(farthest, product / denominator + (product % denominator * 2 >= denominator));
  }
  return static_cast<int64_t>((value < 0) != (numerator < 0) ? -rounded : rounded);
}
