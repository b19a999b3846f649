// The reader window as a canvas of the page, on the program's own thread: the program's loop is
// suspended in the layer's one wait (kestrova_wait), and the browser resumes it on a key, the
// close button or the moment the program waits for. Nothing runs while nothing can change.

#include <emscripten.h>

#include <cstdio>

#include "platform/common/layer.h"
#include "platform/common/palette.h"
#include "platform/common/window_keys.h"
#include "platform/sdl/code_page.h"
#include "platform/web/browser.h"
#include "platform/web/key_translation.h"

namespace {

bool windowOpen = false;
char failure[256];

enum Event { none = 0, keyPress = 1, closeRequest = 2 };

void QueueKeyEvent(std::string_view key, std::string_view place, int32_t modifiers) {
  uint8_t codes[2];
  QueueKeyPress(codes, TranslateKeyPress(key, place, modifiers, codes));
  uint8_t typed[4];
  QueueTypedCharacter(typed, EncodeTypedText(TypedCharacter(key), typed, sizeof typed));
}

// Takes every event the page has queued, so that keys fill the key buffer in the order they
// came.
void HandleArrivedEvents() {
  char key[64];
  char place[64];
  int32_t modifiers = 0;
  for (;;) {
    const int event = kestrova_take_event(key, sizeof key, place, sizeof place, &modifiers);
    if (event == none) return;
    if (event == closeRequest) {
      RequestClose();
    } else {
      QueueKeyEvent(key, place, modifiers);
    }
  }
}

}  // namespace

std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption) {
  if (windowOpen) return "the window is open already";
  char title[256];
  std::snprintf(title, sizeof title, "%.*s", static_cast<int>(caption.size()), caption.data());
  if (kestrova_open_canvas(width, height, title, failure, sizeof failure) == 0) return failure;
  windowOpen = true;
  OpenWindowKeys();
  return {};
}

void CloseWindow() {
  CloseWindowKeys();
  kestrova_close_canvas();
  windowOpen = false;
}

bool WindowOpen() {
  return windowOpen;
}

void WriteErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void FillPicture(uint8_t index) {
  const PaletteColour& colour = DefaultPalette()[index];
  kestrova_fill(colour.red, colour.green, colour.blue);
}

void SleepMs(uint16_t milliseconds) {
  emscripten_sleep(milliseconds);
}

// The browser tells nothing when the system clock is set; the wait for a moment is bounded
// (longestWaitMs) and so sees the new time soon all the same.
void HandleWindowEventsWithin(bool (*done)(), uint32_t microseconds, bool) {
  const double deadline = emscripten_get_now() + microseconds / 1000.0;
  HandleArrivedEvents();
  for (double now = emscripten_get_now(); now < deadline && !done(); now = emscripten_get_now()) {
    kestrova_wait(deadline - now);
    HandleArrivedEvents();
  }
}

void HandleWindowEventsUntil(bool (*done)()) {
  if (!windowOpen) return;
  HandleArrivedEvents();
  while (!done()) {
    kestrova_wait(-1);
    HandleArrivedEvents();
  }
}
