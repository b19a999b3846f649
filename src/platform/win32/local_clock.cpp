#include "platform/local_clock.h"

#include <windows.h>

#include "platform/common/time_until.h"

namespace {

// The local date and time of day now, from the system's precise clock (GetLocalTime moves on
// the 15.6 ms system tick), with the microseconds.
SYSTEMTIME LocalNow(uint32_t& microseconds) {
  FILETIME utc, local;
  GetSystemTimePreciseAsFileTime(&utc);
  FileTimeToLocalFileTime(&utc, &local);
  SYSTEMTIME now;
  FileTimeToSystemTime(&local, &now);
  const ULONGLONG ticks = (ULONGLONG{local.dwHighDateTime} << 32) | local.dwLowDateTime;
  microseconds = static_cast<uint32_t>(ticks / 10 % 1000000);
  return now;
}

}  // namespace

LocalDate ReadLocalDate() {
  uint32_t microseconds = 0;
  const SYSTEMTIME now = LocalNow(microseconds);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

LocalTime ReadLocalTime() {
  uint32_t microseconds = 0;
  const SYSTEMTIME now = LocalNow(microseconds);
  return LocalTime{now.wHour, now.wMinute, now.wSecond,
                   static_cast<uint16_t>(microseconds / 10000)};
}

ExactTimeOfDay ReadExactTimeOfDay() {
  uint32_t microseconds = 0;
  const SYSTEMTIME now = LocalNow(microseconds);
  return ExactTimeOfDay{now.wHour, now.wMinute, now.wSecond, microseconds};
}
