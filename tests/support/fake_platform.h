#pragma once
// A recording fake of the whole platform layer, linked into the tests in place of the real one.
// The calls that have an effect (drawing, the text state, the window, keys taken, pauses, files,
// clock readings) are logged in order with their arguments; pure queries are not. Keys, clock
// readings, files and the command line are scripted by the test.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_clock.h"

namespace fake {

// A fresh fake: empty log, no keys, no files, no arguments, a 470 x 70 window size not yet
// open, the clock at 2026-12-22 12:00:00.00 and pauses that leave it alone.
void Reset();

// Every call, formatted as "Name(arg,arg)": "GraphDrawTextAt(234,10,Hello)", "PauseMs(2)".
const std::vector<std::string>& Log();
// The logged calls whose name is one of `names`, in order.
std::vector<std::string> Calls(std::initializer_list<std::string_view> names);
// The calls that draw or change the text state: clear, draw, colour, style, justification.
std::vector<std::string> Drawing();
void ClearLog();
// Logging on by default; off, the fake records nothing and allocates nothing per call.
void SetLogging(bool on);

// argv as main() would get it: the program's name first.
void SetCommandLine(const std::vector<std::string_view>& arguments);

// A file FileOpen can open. FileRead hands out at most `chunk` bytes a call and fails with -1
// once `readErrorAt` bytes have been handed out (never when negative).
void AddFile(std::string_view name, std::string_view bytes, ptrdiff_t readErrorAt = -1,
             size_t chunk = SIZE_MAX);
bool FileIsOpen();

void QueueKeys(std::initializer_list<uint8_t> codes);
size_t PendingKeys();

// The user asks to close the window during the `pause`-th PauseMs, WaitForKeyOrClose or
// WaitForKeyOrCloseUntil (counting from 1): from then on GraphCloseRequested answers true, however
// often it is asked. A WaitForKeyOrClose that ends with no key waiting and no close request
// would wait for ever: it fails the test, and then stands for a close request.
void RequestCloseDuringPause(int pause);

// Whether InitGraph manages to open the window; it does unless told otherwise.
void SetWindowOpens(bool opens);

// The local clock the platform reports.
void SetClock(LocalDate date, LocalTime time);
// "hh:mm:ss.hh", as the log shows a moment.
std::string TimeOfDayText(const LocalTime& time);
void SetTimeOfDay(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths);
void SetDate(uint16_t year, uint16_t month, uint16_t day);
// Moves the time of day on by `milliseconds`, wrapping past midnight onto the next day number.
void AdvanceClock(uint32_t milliseconds);
// When set, every PauseMs moves the clock on by the milliseconds it was asked to pause, and every
// WaitForKeyOrCloseUntil that finds no key waiting and no close request to its moment (one on
// the same day; midnight, 24:00:00.00, moves it onto the next day).
void SetPauseAdvancesClock(bool advances);
// Called at the end of every PauseMs, WaitForKeyOrClose and WaitForKeyOrCloseUntil with the
// number of them so far (from 1).
void OnPause(std::function<void(int pause)> action);

// True between InitGraph and GraphClose.
bool WindowOpen();

}  // namespace fake
