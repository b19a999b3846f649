#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>

#include "platform/common/font_choice.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace fake {
namespace {

struct FakeFile {
  std::string bytes;
  ptrdiff_t readErrorAt;
  size_t chunk;
};

constexpr uint32_t millisecondsPerDay = 24 * 3600 * 1000;

struct FakeState {
  std::vector<std::string> log;
  std::vector<std::string> arguments;
  // The transparent comparator lets FileOpen look up a string_view without building a std::string.
  std::map<std::string, FakeFile, std::less<>> files;
  // Points into `files`; map nodes stay put, so adding other files leaves it valid.
  const FakeFile* openFile = nullptr;
  size_t handedOut = 0;
  std::deque<uint8_t> keys;
  // AfterPause increments the count before comparing, so 0 never matches.
  int closePause = 0;  // 0: never
  bool closeRequested = false;
  bool windowOpens = true;
  LocalDate date{2026, 12, 22};
  uint32_t millisecondOfDay = 12 * 3600 * 1000;
  bool pauseAdvancesClock = false;
  std::function<void(int)> onPause;
  int pauses = 0;
  uint16_t windowWidth = 470;
  uint16_t windowHeight = 70;
  bool windowOpen = false;
  uint16_t cellHeight = 16;
  bool logging = true;
} state;

std::string Format(std::string_view text) {
  return std::string(text);
}
// Only uint32_t arguments come here; the uint16_t and int16_t ones match the template exactly and
// are logged as plain numbers.
std::string Format(uint32_t colour) {
  if (colour == black) return "black";
  if (colour == yellow) return "yellow";
  if (colour == white) return "white";
  return std::to_string(colour);
}
// A uint8_t is promoted to int by to_string, so key code 65 is logged as "65", not as a letter.
template <typename Number>
std::string Format(Number number) {
  return std::to_string(number);
}

template <typename... Arguments>
void Record(std::string_view name, Arguments... arguments) {
  // Returns before any string is built, which keeps calls free of allocation while logging is off.
  if (!state.logging) return;
  std::string call(name);
  call += '(';
  bool first = true;
  ((call += (first ? "" : ","), call += Format(arguments), first = false), ...);
  call += ')';
  state.log.push_back(std::move(call));
}

// Accepts 24:00:00.00 as well, giving 86400000, one past the day's last millisecond;
// WaitForKeyOrCloseUntil relies on this to reach midnight.
uint32_t MillisecondOfDay(const LocalTime& time) {
  return ((time.hour * 60u + time.minute) * 60u + time.second) * 1000u + time.hundredths * 10u;
}

std::string_view NameOf(std::string_view call) {
  return call.substr(0, call.find('('));
}

}  // namespace

void Reset() {
  state = FakeState{};
}

// The reference is to the live log: later calls append to it, and ClearLog or Reset empties it.
const std::vector<std::string>& Log() {
  return state.log;
}

std::vector<std::string> Calls(std::initializer_list<std::string_view> names) {
  std::vector<std::string> calls;
  for (const std::string& call : state.log)
    if (std::find(names.begin(), names.end(), NameOf(call)) != names.end()) calls.push_back(call);
  return calls;
}

std::vector<std::string> Drawing() {
  return Calls({"GraphClear", "GraphDrawTextAt", "GraphSetColor", "GraphSetTextStyle",
                "GraphSetTextJustify"});
}

void ClearLog() {
  state.log.clear();
}

void SetLogging(bool on) {
  state.logging = on;
}

void SetCommandLine(const std::vector<std::string_view>& arguments) {
  state.arguments.assign(arguments.begin(), arguments.end());
}

// Adding a name again replaces the earlier file.
void AddFile(std::string_view name, std::string_view bytes, ptrdiff_t readErrorAt, size_t chunk) {
  state.files[std::string(name)] = FakeFile{std::string(bytes), readErrorAt, chunk};
}

bool FileIsOpen() {
  return state.openFile != nullptr;
}

void QueueKeys(std::initializer_list<uint8_t> codes) {
  state.keys.insert(state.keys.end(), codes.begin(), codes.end());
}

size_t PendingKeys() {
  return state.keys.size();
}

void RequestCloseDuringPause(int pause) {
  state.closePause = pause;
}

void SetWindowOpens(bool opens) {
  state.windowOpens = opens;
}

void SetClock(LocalDate date, LocalTime time) {
  state.date = date;
  SetTimeOfDay(time.hour, time.minute, time.second, time.hundredths);
}

std::string TimeOfDayText(const LocalTime& time) {
  // Room for four five-digit values, three separators and the terminator, 24 characters at most.
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", time.hour, time.minute, time.second,
                time.hundredths);
  return text;
}

void SetTimeOfDay(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
  state.millisecondOfDay = MillisecondOfDay({hour, minute, second, hundredths});
}

void SetDate(uint16_t year, uint16_t month, uint16_t day) {
  state.date = {year, month, day};
}

void AdvanceClock(uint32_t milliseconds) {
  // Summed in 64 bits because a large `milliseconds` would overflow 32. From 23:59:59.99, 20 ms
  // more gives 86400010: one day on and 10 ms past midnight. Only the day number grows, so the
  // 31st becomes 32 with the month unchanged.
  const uint64_t later = uint64_t{state.millisecondOfDay} + milliseconds;
  state.date.day = static_cast<uint16_t>(state.date.day + later / millisecondsPerDay);
  state.millisecondOfDay = static_cast<uint32_t>(later % millisecondsPerDay);
}

void SetPauseAdvancesClock(bool advances) {
  state.pauseAdvancesClock = advances;
}

void OnPause(std::function<void(int pause)> action) {
  state.onPause = std::move(action);
}

bool WindowOpen() {
  return state.windowOpen;
}

}  // namespace fake

using fake::state;

void GraphStartUp() {
  fake::Record("GraphStartUp");
}

void GraphSetWindowSize(uint16_t width, uint16_t height) {
  fake::Record("GraphSetWindowSize", width, height);
  state.windowWidth = width;
  state.windowHeight = height;
}

void InitGraph(std::string_view caption) {
  fake::Record("InitGraph", caption);
  state.windowOpen = state.windowOpens;
}

int16_t GraphResult() {
  // Fails before InitGraph and after GraphClose too, not just when opening was refused.
  return state.windowOpen ? graphOk : -1;
}

void GraphClose() {
  fake::Record("GraphClose");
  state.windowOpen = false;
}

int16_t GraphMaxX() {
  return static_cast<int16_t>(state.windowWidth - 1);
}

int16_t GraphMaxY() {
  return static_cast<int16_t>(state.windowHeight - 1);
}

void GraphSetColor(uint32_t colour) {
  fake::Record("GraphSetColor", colour);
}

void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  fake::Record("GraphSetTextStyle", font, direction, size);
  // The text measuring functions depend on this height, so the style must be set before measuring.
  state.cellHeight = CellHeightForSize(size);
}

void GraphSetTextJustify(int16_t horizontal, int16_t vertical) {
  fake::Record("GraphSetTextJustify", horizontal, vertical);
}

// The fake's font: every character is half as wide as the cell is high.
uint16_t GraphTextWidth(std::string_view text) {
  return static_cast<uint16_t>(text.size() * (state.cellHeight / 2));
}

uint16_t GraphTextHeight(std::string_view) {
  return state.cellHeight;
}

void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  fake::Record("GraphDrawTextAt", x, y, text);
}

void GraphClear() {
  fake::Record("GraphClear");
}

bool GraphCloseRequested() {
  return state.closeRequested;
}

bool KeyWaiting() {
  return !state.keys.empty();
}

uint8_t ReadKeyCode() {
  // With no key queued the result is 0, and that read is logged as well.
  uint8_t code = 0;
  if (!state.keys.empty()) {
    code = state.keys.front();
    state.keys.pop_front();
  }
  fake::Record("ReadKeyCode", code);
  return code;
}

namespace {

// The close request is raised before the callback runs, so the callback already sees it.
void AfterPause() {
  ++state.pauses;
  if (state.pauses == state.closePause) state.closeRequested = true;
  if (state.onPause) state.onPause(state.pauses);
}

}  // namespace

void PauseMs(uint16_t milliseconds) {
  fake::Record("PauseMs", milliseconds);
  // The clock moves first, so the callback reads the time after the pause.
  if (state.pauseAdvancesClock) fake::AdvanceClock(milliseconds);
  AfterPause();
}

void WaitForKeyOrClose() {
  fake::Record("WaitForKeyOrClose");
  AfterPause();
  // Checked after AfterPause, so a key queued by the callback counts as having ended the wait.
  if (state.keys.empty() && !state.closeRequested) {
    ADD_FAILURE() << "WaitForKeyOrClose with no key and no close request would wait for ever";
    state.closeRequested = true;  // so that the loop under test still ends
  }
}

void WaitForKeyOrCloseUntil(const LocalTime& moment) {
  const std::string shown = fake::TimeOfDayText(moment);
  // Passed as a string_view because a std::string would select the Format template, which cannot
  // convert it.
  fake::Record("WaitForKeyOrCloseUntil", std::string_view(shown));
  const uint32_t until = fake::MillisecondOfDay(moment);
  // Tested before AfterPause, so a close request raised by this very wait still lets the clock
  // reach the moment. A moment already past leaves the clock alone.
  if (state.pauseAdvancesClock && state.keys.empty() && !state.closeRequested &&
      until > state.millisecondOfDay) {
    fake::AdvanceClock(until - state.millisecondOfDay);
  }
  AfterPause();
}

LocalDate ReadLocalDate() {
  fake::Record("ReadLocalDate");
  return state.date;
}

LocalTime ReadLocalTime() {
  fake::Record("ReadLocalTime");
  // Milliseconds below a hundredth are cut off: 45296789 reads as 12:34:56.78.
  const uint32_t ms = state.millisecondOfDay;
  return LocalTime{static_cast<uint16_t>(ms / 3600000), static_cast<uint16_t>(ms / 60000 % 60),
                   static_cast<uint16_t>(ms / 1000 % 60), static_cast<uint16_t>(ms % 1000 / 10)};
}

void KeepCommandLine(int argc, char** argv) {
  fake::Record("KeepCommandLine", argc);
  state.arguments.assign(argv, argv + argc);
}

uint16_t ArgumentCount() {
  // The program's name is not counted; the empty case is handled apart because size() - 1 would
  // wrap.
  return static_cast<uint16_t>(state.arguments.empty() ? 0 : state.arguments.size() - 1);
}

// The view points into the stored arguments and lasts until they are replaced.
std::string_view Argument(uint16_t index) {
  return index < state.arguments.size() ? std::string_view(state.arguments[index])
                                        : std::string_view();
}

void WriteOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

bool FileOpen(std::string_view name) {
  // Logged before the lookup, so failed attempts show up too.
  fake::Record("FileOpen", name);
  const auto file = state.files.find(name);
  if (file == state.files.end()) return false;
  state.openFile = &file->second;
  state.handedOut = 0;
  return true;
}

// Needs a successful FileOpen first, as the pointer is not checked. With 10 bytes, a chunk of 4
// and an error at 6, ample capacity gives 4, then 2, then -1. Without an error, the end of the
// file gives 0.
ptrdiff_t FileRead(uint8_t* buffer, size_t capacity) {
  const fake::FakeFile& file = *state.openFile;
  size_t count = std::min({capacity, file.chunk, file.bytes.size() - state.handedOut});
  if (file.readErrorAt >= 0) {
    const size_t left = static_cast<size_t>(file.readErrorAt) - state.handedOut;
    if (left == 0) return -1;
    count = std::min(count, left);
  }
  std::copy_n(file.bytes.data() + state.handedOut, count, buffer);
  state.handedOut += count;
  return static_cast<ptrdiff_t>(count);
}

void FileClose() {
  fake::Record("FileClose");
  state.openFile = nullptr;
}
