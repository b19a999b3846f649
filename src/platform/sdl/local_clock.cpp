#include "platform/local_clock.h"

#include <sys/time.h>

#include <ctime>

namespace {

// The local broken-down time now, with its milliseconds.
struct tm LocalNow(long& milliseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  milliseconds = now.tv_usec / 1000;
  return local;
}

}  // namespace

LocalDate ReadLocalDate() {
  long milliseconds = 0;
  const struct tm local = LocalNow(milliseconds);
  return LocalDate{static_cast<uint16_t>(local.tm_year + 1900),
                   static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday)};
}

LocalTime ReadLocalTime() {
  long milliseconds = 0;
  const struct tm local = LocalNow(milliseconds);
  return LocalTime{static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                   static_cast<uint16_t>(local.tm_sec), static_cast<uint16_t>(milliseconds / 10)};
}
