#pragma once
// The local calendar date and time of day, read as two separate queries.

#include <cstdint>

struct LocalDate {
  uint16_t year;
  uint16_t month;
  uint16_t day;
};

struct LocalTime {
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t hundredths;  // milliseconds / 10, 0 to 99
};

LocalDate ReadLocalDate();
LocalTime ReadLocalTime();
