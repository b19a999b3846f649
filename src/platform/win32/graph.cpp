#include "platform/graph.h"

#include <windows.h>

#include <cmath>
#include <numbers>

#include "platform/common/graph_state.h"
#include "platform/common/palette.h"
#include "platform/win32/console.h"
#include "platform/win32/faces.h"
#include "platform/win32/text.h"
#include "platform/win32/window.h"

namespace {

constexpr size_t maxUnits = 1024;

bool windowOpen = false;
HFONT defaultFont = nullptr;  // the font the picture's DC starts with

// The text state beyond the shared one, on the program's thread.
FontRequest fontRequest{};

wchar_t wide[maxUnits];
INT advances[maxUnits];

// The current font, selected into the picture's DC.
CellFont SelectCurrentFont(HDC dc) {
  const CellFont font = FaceFont(dc, fontRequest, defaultFont);
  SelectObject(dc, font.font);
  return font;
}

struct Point {
  int x, y;
};

// Where the cell's top-left corner lies for the justification, turned by the text angle.
Point TextOrigin(int16_t x, int16_t y, int width, const CellFont& font) {
  const auto [along, down] = JustifiedCellOffset(width, font.height, font.ascent);
  const double angle = (fontRequest.direction % 360) * std::numbers::pi / 180;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  return {x + static_cast<int>(std::lround(along * cosine + down * sine)),
          y + static_cast<int>(std::lround(down * cosine - along * sine))};
}

}  // namespace

void GraphStartUp() {
  WindowStartUp();
}

// Every driver and mode opens the one kind of window this program has: 8 bits a pixel through
// the default palette, at the size given to GraphSetWindowSize.
void InitGraph(int16_t&, int16_t&, std::string_view caption) {
  if (windowOpen) return;
  const std::string_view complaint =
      NoteOpening(OpenWindow(graphState.windowWidth, graphState.windowHeight, caption));
  if (!complaint.empty()) {
    WriteToStandardHandle(STD_ERROR_HANDLE, complaint);
    return;
  }
  windowOpen = true;
  const HDC dc = PictureDc();
  defaultFont = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  FillFaceSlots(dc);
  fontRequest = {-1, FontOf(0), CellHeightForSize(16), 0};  // the DC's default font
  SetOpeningDefaults();
}

void GraphClose() {
  if (!windowOpen) return;
  windowOpen = false;
  SelectObject(PictureDc(), defaultFont);
  FacesShutDown();
  CloseWindow();
}

void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  const FontChoice choice = FontOf(font);
  if (choice.slot == noFaceSlot || !FaceSlotFilled(choice.slot)) return;
  fontRequest = {choice.slot, choice, CellHeightForSize(size), direction};
}

uint16_t GraphTextWidth(std::string_view text) {
  if (!windowOpen) return 0;
  const HDC dc = PictureDc();
  SelectCurrentFont(dc);
  return static_cast<uint16_t>(AdvanceSum(dc, wide, WideTextFor(text, wide, maxUnits), advances));
}

uint16_t GraphTextHeight(std::string_view) {
  return windowOpen ? static_cast<uint16_t>(SelectCurrentFont(PictureDc()).height) : 0;
}

// The advances are handed to GDI, so the characters stand exactly where the width says.
void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  if (!windowOpen) return;
  const HDC dc = PictureDc();
  const CellFont font = SelectCurrentFont(dc);
  const size_t count = WideTextFor(text, wide, maxUnits);
  const Point origin = TextOrigin(x, y, AdvanceSum(dc, wide, count, advances), font);
  SetTextColor(dc, DIBINDEX(graphState.colourIndex));
  ExtTextOutW(dc, origin.x, origin.y, 0, nullptr, wide, static_cast<UINT>(count), advances);
  PictureDrawn();
}

void GraphClear() {
  if (windowOpen) FillPicture(NearestPaletteEntry(black));
}

bool GraphCloseRequested() {
  return WindowCloseRequested();
}
