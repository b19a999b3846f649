#include "platform/local_clock.h"

#include <sys/time.h>

#include <ctime>

#include "platform/common/time_until.h"

namespace {

// The broken-down local time of the last second asked for. The running clock asks twice a pass,
// and the conversion is most of what a pass costs, so it is done once a second.
time_t convertedSecond = -1;
struct tm convertedLocal;

// The local broken-down time now, with its microseconds.
const struct tm& LocalNow(long& microseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  if (now.tv_sec != convertedSecond) {
    localtime_r(&now.tv_sec, &convertedLocal);
    convertedSecond = now.tv_sec;
  }
  microseconds = now.tv_usec;
  return convertedLocal;
}

}  // namespace

LocalDate ReadLocalDate() {
  long microseconds = 0;
  const struct tm& local = LocalNow(microseconds);
  return LocalDate{static_cast<uint16_t>(local.tm_year + 1900),
                   static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday)};
}

LocalTime ReadLocalTime() {
  long microseconds = 0;
  const struct tm& local = LocalNow(microseconds);
  return LocalTime{static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                   static_cast<uint16_t>(local.tm_sec),
                   static_cast<uint16_t>(microseconds / 10000)};
}

ExactTimeOfDay ReadExactTimeOfDay() {
  long microseconds = 0;
  const struct tm& local = LocalNow(microseconds);
  return ExactTimeOfDay{static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                        static_cast<uint16_t>(local.tm_sec), static_cast<uint32_t>(microseconds)};
}
