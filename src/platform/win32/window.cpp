#include "platform/win32/window.h"

#include <cstdio>
#include <cstring>

#include "platform/common/palette.h"
#include "platform/common/window_keys.h"
#include "platform/graph.h"
#include "platform/win32/faces.h"
#include "platform/win32/key_translation.h"
#include "platform/win32/resource_ids.h"

namespace {

constexpr wchar_t windowClassName[] = L"KestrovaReader";
// A fixed frame with caption, system menu and minimise button: no sizing, no maximise.
constexpr DWORD framedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD framelessStyle = WS_POPUP;

HWND window = nullptr;
HDC pictureDc = nullptr;
HBITMAP pictureBitmap = nullptr;
HGDIOBJ pictureDcBitmap = nullptr;  // the bitmap the picture's DC came with
uint8_t* pictureBits = nullptr;
int pictureWidth = 0;
int pictureHeight = 0;
RECT changed = {};      // the part of the picture not shown yet
bool clockSet = false;  // the system clock was set (WM_TIMECHANGE) since the timed wait began
int screenWidth = 0;
int screenHeight = 0;
char failure[160];
// Wait timeouts run on the 15.6 ms system tick; a high-resolution waitable timer ends a 2 ms
// pause on time. Older Windows get a plain one.
constexpr DWORD highResolutionTimer = 0x2;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
HANDLE pauseTimer = nullptr;

void AddChanged(const RECT& part) {
  UnionRect(&changed, &changed, &part);
}

// Invalidating and updating at once paints the changed part through WM_PAINT, the one path that
// copies the picture to the window.
void PresentIfChanged() {
  if (IsRectEmpty(&changed)) return;
  GdiFlush();
  InvalidateRect(window, &changed, FALSE);
  SetRectEmpty(&changed);
  UpdateWindow(window);
}

void Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  const RECT& part = paint.rcPaint;
  GdiFlush();
  BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, pictureDc,
         part.left, part.top, SRCCOPY);
  EndPaint(window, &paint);
}

KeyModifiers HeldModifiers() {
  return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// The repeat count of a key message: held keys repeat, and Windows may fold repeats into one.
int RepeatCount(LPARAM details) {
  const int count = LOWORD(details);
  return count > 0 ? count : 1;
}

// Whether the key queued codes of its own.
bool QueueKeyDown(WPARAM virtualKey, LPARAM details, bool systemKey) {
  uint8_t codes[2];
  const auto key = static_cast<unsigned>(virtualKey);
  const KeyModifiers held = HeldModifiers();
  size_t count = TranslateKeyDown(key, held, systemKey, codes);
  if (count == 0 && held.ctrl && !held.alt) {
    count = TranslateCtrlKeyDown(key, CharacterWithoutCtrl(key, (details >> 16) & 0xFF), codes);
  }
  for (int i = RepeatCount(details); i > 0; --i) QueueKeyPress(codes, count);
  return count > 0;
}

void QueueCharacter(WPARAM character, LPARAM details) {
  if (DropTypedCharacter()) return;
  uint8_t code = 0;
  if (!TypedCharacterCode(static_cast<wchar_t>(character), code)) return;
  for (int i = RepeatCount(details); i > 0; --i) WindowKeys().Queue(&code, 1);
}

LRESULT CALLBACK HandleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole client area
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A key that queued codes is not passed on: so Alt+F4 does not close the window.
      if (QueueKeyDown(wParam, lParam, message == WM_SYSKEYDOWN)) return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      QueueCharacter(wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // Alt or F10 alone would enter the menu loop, which holds the program's thread.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_CLOSE:
      RequestClose();
      return 0;
    case WM_TIMECHANGE:
      clockSet = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wParam, lParam);
}

// Handles every message that has arrived, so that keys fill the key buffer in the order they came.
void HandleArrivedMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Waits until a message arrives or `duration` (in 100 ns units) has passed, then handles all
// messages that have arrived. A wait that only ran out looks for none: each look is a call to
// the window system's server under Wine, and a message that came meanwhile ends the next wait
// at once.
void WaitAndHandleMessages(LONGLONG duration) {
  const LARGE_INTEGER due = {.QuadPart = -duration};  // negative: relative to now
  DWORD woken = WAIT_TIMEOUT;
  if (pauseTimer != nullptr && SetWaitableTimer(pauseTimer, &due, 0, nullptr, nullptr, FALSE)) {
    woken = MsgWaitForMultipleObjectsEx(1, &pauseTimer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) woken = WAIT_TIMEOUT;
  } else {
    const auto milliseconds = static_cast<DWORD>((duration + 9999) / 10000);
    woken = MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  if (woken != WAIT_TIMEOUT) HandleArrivedMessages();
}

std::string_view LastErrorFailure(const char* call) {
  std::snprintf(failure, sizeof failure, "%s failed (error %lu)", call, GetLastError());
  return failure;
}

bool CreatePicture(int width, int height) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info = {};
  info.header = {sizeof info.header, width, -height, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
  for (int i = 0; i < 256; ++i) {
    const PaletteColour& entry = DefaultPalette()[i];
    info.colours[i] = {entry.blue, entry.green, entry.red, 0};
  }
  pictureDc = CreateCompatibleDC(nullptr);
  if (pictureDc == nullptr) return false;
  void* bits = nullptr;
  pictureBitmap = CreateDIBSection(pictureDc, reinterpret_cast<const BITMAPINFO*>(&info),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pictureBitmap == nullptr) return false;
  pictureBits = static_cast<uint8_t*>(bits);
  pictureWidth = width;
  pictureHeight = height;
  pictureDcBitmap = SelectObject(pictureDc, pictureBitmap);
  SetFontsDc(pictureDc, static_cast<HFONT>(GetCurrentObject(pictureDc, OBJ_FONT)));
  // Only the glyphs' pixels are painted, from the cell's top-left corner, and GDI gathers where
  // it drew.
  SetBkMode(pictureDc, TRANSPARENT);
  SetTextAlign(pictureDc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetBoundsRect(pictureDc, nullptr, DCB_ENABLE | DCB_RESET);
  FillPicture(NearestPaletteEntry(black));
  return true;
}

bool RegisterWindowClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HandleMessage;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(KESTROVA_ICON_ID));
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(KESTROVA_ICON_ID), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = windowClassName;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

struct Placement {
  DWORD style;
  RECT outer;
};

// Centred by the outer size when the framed window fits the screen; frameless at the client size
// when only that fits; no placement (style 0) when not even that fits.
Placement PlaceWindow(int width, int height) {
  RECT outer = {0, 0, width, height};
  AdjustWindowRect(&outer, framedStyle, FALSE);
  int outerWidth = outer.right - outer.left;
  int outerHeight = outer.bottom - outer.top;
  DWORD style = framedStyle;
  if (outerWidth > screenWidth || outerHeight > screenHeight) {
    style = framelessStyle;
    outerWidth = width;
    outerHeight = height;
  }
  if (outerWidth > screenWidth || outerHeight > screenHeight) return {0, {}};
  const int left = (screenWidth - outerWidth) / 2;
  const int top = (screenHeight - outerHeight) / 2;
  return {style, {left, top, left + outerWidth, top + outerHeight}};
}

// Shown in its normal state whatever the program was started with: the first ShowWindow of a
// process takes the state its starter asked for instead, so the second one decides.
void ShowInFront() {
  ShowWindow(window, SW_SHOWNORMAL);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetFocus(window);
}

std::string_view CreateReaderWindow(int width, int height, std::string_view caption) {
  const Placement placement = PlaceWindow(width, height);
  if (placement.style == 0) {
    std::snprintf(failure, sizeof failure,
                  "the screen (%d x %d) is smaller than the window (%d x %d)", screenWidth,
                  screenHeight, width, height);
    return failure;
  }
  if (!RegisterWindowClass()) return LastErrorFailure("RegisterClassEx");
  if (!CreatePicture(width, height)) return LastErrorFailure("CreateDIBSection");
  wchar_t title[64] = {};
  MultiByteToWideChar(CP_UTF8, 0, caption.data(), static_cast<int>(caption.size()), title,
                      static_cast<int>(std::size(title)) - 1);
  const RECT& outer = placement.outer;
  window = CreateWindowExW(0, windowClassName, title, placement.style, outer.left, outer.top,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return LastErrorFailure("CreateWindowEx");
  OpenWindowKeys();
  ShowInFront();
  UpdateWindow(window);
  return {};
}

}  // namespace

void WindowStartUp() {
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  pauseTimer = CreateWaitableTimerExW(nullptr, nullptr, highResolutionTimer, TIMER_ALL_ACCESS);
  if (pauseTimer == nullptr) {
    pauseTimer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
}

std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption) {
  if (window != nullptr) return "the window is open already";
  const std::string_view reason = CreateReaderWindow(width, height, caption);
  if (!reason.empty()) CloseWindow();
  return reason;
}

void CloseWindow() {
  CloseWindowKeys();
  if (window != nullptr) DestroyWindow(window);
  if (pictureDc != nullptr) {
    if (pictureDcBitmap != nullptr) SelectObject(pictureDc, pictureDcBitmap);
    DeleteDC(pictureDc);
  }
  if (pictureBitmap != nullptr) DeleteObject(pictureBitmap);
  window = nullptr;
  pictureDc = nullptr;
  pictureBitmap = nullptr;
  pictureDcBitmap = nullptr;
  pictureBits = nullptr;
  SetRectEmpty(&changed);
}

bool WindowOpen() {
  return window != nullptr;
}

HDC PictureDc() {
  return pictureDc;
}

void PictureDrawn() {
  RECT bounds;
  if (GetBoundsRect(pictureDc, &bounds, DCB_RESET) & DCB_SET) AddChanged(bounds);
}

void FillPicture(uint8_t index) {
  GdiFlush();
  std::memset(pictureBits, index, static_cast<size_t>(pictureWidth) * pictureHeight);
  AddChanged({0, 0, pictureWidth, pictureHeight});
}

void HandleWindowEventsWithin(bool (*done)(), uint32_t microseconds, bool clockSetEnds) {
  // The time counts from the call: showing the picture is part of it.
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const LONGLONG deadline =
      now.QuadPart + static_cast<LONGLONG>(microseconds) * frequency.QuadPart / 1000000;
  PresentIfChanged();
  clockSet = false;
  QueryPerformanceCounter(&now);
  for (; now.QuadPart < deadline && !done() && !(clockSetEnds && clockSet);
       QueryPerformanceCounter(&now)) {
    const LONGLONG left = deadline - now.QuadPart;
    // In 100 ns units, rounded up; split so that a fast counter does not overflow.
    WaitAndHandleMessages(left / frequency.QuadPart * 10'000'000 +
                          ((left % frequency.QuadPart) * 10'000'000 + frequency.QuadPart - 1) /
                              frequency.QuadPart);
  }
}

void HandleWindowEventsUntil(bool (*done)()) {
  if (window == nullptr) return;
  PresentIfChanged();
  HandleArrivedMessages();
  while (!done()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    HandleArrivedMessages();
  }
}

void SleepMs(uint16_t milliseconds) {
  Sleep(milliseconds);
}
