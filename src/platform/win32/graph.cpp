#include "platform/graph.h"

#include <windows.h>

#include "platform/common/graph_state.h"
#include "platform/common/layer.h"
#include "platform/win32/console.h"
#include "platform/win32/faces.h"
#include "platform/win32/text.h"
#include "platform/win32/window.h"

namespace {

constexpr size_t maxUnits = 1024;

wchar_t wide[maxUnits];
INT advances[maxUnits];

// The current font, selected into the picture's DC.
CellFont SelectCurrentFont(HDC dc) {
  const CellFont font = FaceFont(graphState.font);
  SelectObject(dc, font.font);
  return font;
}

// Where the cell's top-left corner lies for the justification, turned by the text angle.
PixelPoint TextOrigin(int16_t x, int16_t y, int width, const CellFont& font) {
  const auto [along, down] = JustifiedCellOffset(width, font.height, font.ascent);
  return Turned(CurrentTextTurn(), x, y, along, down);
}

}  // namespace

void WriteErrorLine(std::string_view line) {
  WriteToStandardHandle(STD_ERROR_HANDLE, line);
}

void GraphStartUp() {
  WindowStartUp();
}

uint16_t GraphTextWidth(std::string_view text) {
  if (!WindowOpen()) return 0;
  const HDC dc = PictureDc();
  SelectCurrentFont(dc);
  return static_cast<uint16_t>(AdvanceSum(dc, wide, WideTextFor(text, wide, maxUnits), advances));
}

uint16_t GraphTextHeight(std::string_view) {
  return WindowOpen() ? static_cast<uint16_t>(SelectCurrentFont(PictureDc()).height) : 0;
}

// The advances are handed to GDI, so the characters stand exactly where the width says.
void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  if (!WindowOpen()) return;
  const HDC dc = PictureDc();
  const CellFont font = SelectCurrentFont(dc);
  const size_t count = WideTextFor(text, wide, maxUnits);
  const PixelPoint origin = TextOrigin(x, y, AdvanceSum(dc, wide, count, advances), font);
  SetTextColor(dc, DIBINDEX(graphState.colourIndex));
  ExtTextOutW(dc, origin.x, origin.y, 0, nullptr, wide, static_cast<UINT>(count), advances);
  PictureDrawn();
}
