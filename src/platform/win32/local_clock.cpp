#include "platform/local_clock.h"

#include <windows.h>

LocalDate ReadLocalDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

LocalTime ReadLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTime{now.wHour, now.wMinute, now.wSecond,
                   static_cast<uint16_t>(now.wMilliseconds / 10)};
}
