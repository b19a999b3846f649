#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xproto.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/common/palette.h"
#include "platform/common/terminal_text.h"
#include "platform/common/window_keys.h"
#include "platform/sdl/code_page.h"
#include "platform/sdl/key_translation.h"

namespace {

SDL_Window* window = nullptr;
SDL_Surface* staging = nullptr;  // the picture as an 8-bit surface, for the blit
Picture picture;
bool pictureChanged = false;
std::string failure;
Display* xDisplay = nullptr;  // on X11, to look for events before asking SDL for them
int screenWidth = 0;
int screenHeight = 0;
// Becomes readable when the system clock is set: armed far ahead with TFD_TIMER_CANCEL_ON_SET,
// which cancels it at every setting. The waits themselves run on the monotonic clock, so a
// clock that is only shifted or held (as a test may do) cannot make them return at once.
int clockSetTimer = -1;
constexpr time_t clockSetTimerAheadSeconds = 365 * 24 * 3600;

// How long a window manager may take to report its frame.
constexpr Uint32 frameWaitMs = 250;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

XErrorHandler xlibErrorHandler = nullptr;

// SDL wakes its own wait for events through a second connection to the X server whenever an
// event arrives during the wait. Such a wake-up can reach the server after the window was
// destroyed through the first connection, and fail with BadWindow, which Xlib would take as
// fatal.
int IgnoreLateWakeUp(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return xlibErrorHandler != nullptr ? xlibErrorHandler(display, error) : 0;
}

void SetHint(const char* name, const char* value) {
  SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE);
}

// Starts video only, without the OpenGL probe (slow and large), without SDL's signal handlers
// (they swallow SIGTERM) and without quitting on the window's close button.
std::string StartVideo() {
  // Without either display SDL would only find drivers without a desktop, after noise on stderr.
  if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
    return "no display (DISPLAY is not set)";
  }
  SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // X11 first when there is only an X display; SDL_VIDEODRIVER still has the last word.
  if (!EnvironmentSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Before SDL starts: SDL chains to the handler it finds and puts it back when it quits.
  xlibErrorHandler = XSetErrorHandler(IgnoreLateWakeUp);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return EnvironmentSet("DISPLAY")
               ? "cannot connect to display \"" + Escaped(std::getenv("DISPLAY")) + "\" (" +
                     SDL_GetError() + ")"
               : std::string(SDL_GetError());
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // Without a display SDL falls back to drivers that open invisible windows.
  if (driver == "offscreen" || driver == "dummy") {
    return "no display (SDL chose its \"" + std::string(driver) + "\" video driver)";
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return SDL_GetError();
  screenWidth = mode.w;
  screenHeight = mode.h;
  return {};
}

void Present() {
  pictureChanged = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  const uint8_t* source = picture.pixels.data();
  for (int row = 0; row < picture.height; ++row) {
    std::copy_n(source + row * picture.width, picture.width,
                static_cast<uint8_t*>(staging->pixels) + row * staging->pitch);
  }
  SDL_BlitSurface(staging, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window);
}

void PresentIfChanged() {
  if (pictureChanged) Present();
}

void QueueKeyEvent(const SDL_KeyboardEvent& key) {
  uint8_t codes[2];
  QueueKeyPress(codes,
                TranslateKeyPress(key.keysym.sym, key.keysym.scancode, key.keysym.mod, codes));
}

void QueueText(const char* text) {
  uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  QueueTypedCharacter(codes, EncodeTypedText(text, codes, sizeof codes));
}

void HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    QueueKeyEvent(event.key);
  } else if (event.type == SDL_TEXTINPUT) {
    QueueText(event.text.text);
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    RequestClose();
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    Present();
  }
}

// Handles every event that has arrived, so that keys fill the key buffer in the order they came.
void HandleArrivedEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void ArmClockSetTimer() {
  itimerspec far{};
  clock_gettime(CLOCK_REALTIME, &far.it_value);
  far.it_value.tv_sec += clockSetTimerAheadSeconds;
  timerfd_settime(clockSetTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

// The waits end on their moment: the kernel may otherwise end a sleep up to 50 us late to
// gather wake-ups, and the reader has a few a second.
void EndSleepsOnTime() {
  prctl(PR_SET_TIMERSLACK, 1UL);
}

void OpenClockSetTimer() {
  clockSetTimer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (clockSetTimer >= 0) ArmClockSetTimer();
}

void CloseClockSetTimer() {
  if (clockSetTimer >= 0) close(clockSetTimer);
  clockSetTimer = -1;
}

// Whether the system clock was set since the last look; the timer is armed again for the next.
bool TakeClockSet() {
  uint64_t expirations = 0;
  if (read(clockSetTimer, &expirations, sizeof expirations) < 0 && errno != ECANCELED) {
    return false;
  }
  ArmClockSetTimer();
  return true;
}

enum class Woken { byWindowSystem, byTime, byClockSet };

// Waits up to `nanoseconds` for the window system to send something or the system clock to be
// set; events that wait already in Xlib's or SDL's queue count as sent. Without X11 it waits
// for SDL's next event, and handles it.
Woken WaitForWindowSystem(uint64_t nanoseconds) {
  if (xDisplay == nullptr) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, static_cast<int>((nanoseconds + 999999) / 1000000))) {
      return Woken::byTime;
    }
    HandleEvent(event);
    return Woken::byWindowSystem;
  }
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(xDisplay, QueuedAlready) > 0) {
    return Woken::byWindowSystem;
  }
  pollfd waited[2] = {{ConnectionNumber(xDisplay), POLLIN, 0}, {clockSetTimer, POLLIN, 0}};
  const timespec timeout{static_cast<time_t>(nanoseconds / 1000000000),
                         static_cast<long>(nanoseconds % 1000000000)};
  if (ppoll(waited, clockSetTimer >= 0 ? 2 : 1, &timeout, nullptr) <= 0) return Woken::byTime;
  if (waited[1].revents != 0 && TakeClockSet()) return Woken::byClockSet;
  return Woken::byWindowSystem;
}

// Whether a window manager runs, that is owns the screen's WM_Sn selection; without one the
// window has no frame.
bool WindowManagerRuns() {
  if (xDisplay == nullptr) return true;
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(xDisplay));
  return XGetSelectionOwner(xDisplay, XInternAtom(xDisplay, selection.c_str(), False)) != None;
}

Display* X11DisplayOf(SDL_Window* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

struct Frame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame as the window manager reports it once it reads as wanted, or when the wait is up;
// events that come meanwhile are handled as usual.
Frame WaitForFrame(bool framed) {
  const Uint64 deadline = SDL_GetTicks64() + frameWaitMs;
  Frame frame;
  for (;;) {
    SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
    const bool hasFrame = frame.top + frame.left + frame.bottom + frame.right > 0;
    if (hasFrame == framed || SDL_GetTicks64() >= deadline) return frame;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 5)) HandleEvent(event);
  }
}

// Centres the window's outer frame on the screen; when the framed window does not fit, it goes
// without frame and title bar and its client area is centred.
void CentreWindow(int width, int height) {
  if (!WindowManagerRuns()) return;  // no frame: the window was created centred
  const Frame frame = WaitForFrame(true);
  const int outerWidth = width + frame.left + frame.right;
  const int outerHeight = height + frame.top + frame.bottom;
  if (outerWidth <= screenWidth && outerHeight <= screenHeight) {
    SDL_SetWindowPosition(window, (screenWidth - outerWidth) / 2 + frame.left,
                          (screenHeight - outerHeight) / 2 + frame.top);
    return;
  }
  SDL_SetWindowBordered(window, SDL_FALSE);
  WaitForFrame(false);
  SDL_SetWindowPosition(window, (screenWidth - width) / 2, (screenHeight - height) / 2);
}

std::string CreateWindow(int width, int height, const std::string& caption) {
  if (width > screenWidth || height > screenHeight) {
    return "the screen (" + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
           ") is smaller than the window (" + std::to_string(width) + " x " +
           std::to_string(height) + ")";
  }
  staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (staging == nullptr) return SDL_GetError();
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    const PaletteColour& entry = DefaultPalette()[i];
    colours[i] = {entry.red, entry.green, entry.blue, 255};
  }
  SDL_SetPaletteColors(staging->format->palette, colours, 0, 256);
  // Fixed size: not resizable, so there is no maximise either.
  window = SDL_CreateWindow(caption.c_str(), (screenWidth - width) / 2, (screenHeight - height) / 2,
                            width, height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return SDL_GetError();
  xDisplay = X11DisplayOf(window);
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  picture.width = width;
  picture.height = height;
  OpenWindowKeys();
  OpenClockSetTimer();
  EndSleepsOnTime();
  SDL_ShowWindow(window);
  CentreWindow(width, height);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  Present();
  return {};
}

}  // namespace

std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption) {
  if (window != nullptr) return "the window is open already";
  failure = StartVideo();
  if (failure.empty()) failure = CreateWindow(width, height, std::string(caption));
  if (!failure.empty()) CloseWindow();
  return failure;
}

void CloseWindow() {
  CloseWindowKeys();
  if (window != nullptr) SDL_DestroyWindow(window);
  if (staging != nullptr) SDL_FreeSurface(staging);
  window = nullptr;
  staging = nullptr;
  xDisplay = nullptr;
  CloseClockSetTimer();
  SDL_Quit();
}

bool WindowOpen() {
  return window != nullptr;
}

Picture& WindowPicture() {
  pictureChanged = true;
  return picture;
}

void FillPicture(uint8_t index) {
  std::fill(picture.pixels.begin(), picture.pixels.end(), index);
  pictureChanged = true;
}

void WriteErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void SleepMs(uint16_t milliseconds) {
  SDL_Delay(milliseconds);
}

namespace {

// A long sleep ends late by the time the processor takes to come back from its deepest idle,
// a third of a millisecond and more; a short one does not go that deep. So a long wait wakes
// this long before its end, and sleeps the rest apart.
constexpr uint64_t lastStretchNanoseconds = 2000000;

// How long to sleep of the `left` nanoseconds of a wait.
uint64_t FirstStretch(uint64_t left) {
  return left > 2 * lastStretchNanoseconds ? left - lastStretchNanoseconds : left;
}

uint64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000 + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

void HandleWindowEventsWithin(bool (*done)(), uint32_t microseconds, bool clockSetEnds) {
  // The time counts from the call: showing the picture is part of it. Sleeps that ran out count
  // as well, so that the wait ends even where the monotonic clock stands still.
  const uint64_t length = uint64_t{microseconds} * 1000;
  const uint64_t deadline = MonotonicNanoseconds() + length;
  PresentIfChanged();
  ReadyCurrentFont();
  uint64_t slept = 0;
  for (uint64_t now = MonotonicNanoseconds(); now < deadline && slept < length && !done();
       now = MonotonicNanoseconds()) {
    const uint64_t stretch = FirstStretch(std::min(deadline - now, length - slept));
    const Woken woken = WaitForWindowSystem(stretch);
    if (woken == Woken::byTime) slept += stretch;
    if (woken == Woken::byClockSet && clockSetEnds) return;
    if (woken == Woken::byWindowSystem) HandleArrivedEvents();
  }
}

void HandleWindowEventsUntil(bool (*done)()) {
  if (window == nullptr) return;
  PresentIfChanged();
  ReadyCurrentFont();
  HandleArrivedEvents();
  while (!done()) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) continue;
    HandleEvent(event);
    HandleArrivedEvents();
  }
}
