#include "platform/graph.h"

#include <windows.h>

#include "platform/common/graph_state.h"
#include "platform/common/layer.h"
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

// Fills `advances` for the text's units and returns their sum: no kerning, so widths add up
// character by character.
int AdvanceSum(HDC dc, size_t count) {
  int width = 0;
  for (size_t i = 0; i < count; ++i) {
    INT advance = 0;
    GetCharWidth32W(dc, wide[i], wide[i], &advance);
    advances[i] = advance;
    width += advance;
  }
  return width;
}

// Where the cell's top-left corner lies for the justification, turned by the text angle.
PixelPoint TextOrigin(int16_t x, int16_t y, int width, const CellFont& font) {
  const auto [along, down] = JustifiedCellOffset(width, font.height, font.ascent);
  return Turned(CurrentTextTurn(), x, y, along, down);
}

}  // namespace

// A program of the Windows subsystem started from a console has no standard handles of its
// own, so it writes to its parent's console then.
void WriteErrorLine(std::string_view line) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if ((error == nullptr || error == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    error =
        CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void GraphStartUp() {
  WindowStartUp();
}

uint16_t GraphTextWidth(std::string_view text) {
  if (!WindowOpen()) return 0;
  const HDC dc = PictureDc();
  SelectCurrentFont(dc);
  return static_cast<uint16_t>(AdvanceSum(dc, WideTextFor(text, wide, maxUnits)));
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
  const PixelPoint origin = TextOrigin(x, y, AdvanceSum(dc, count), font);
  SetTextColor(dc, DIBINDEX(graphState.colourIndex));
  ExtTextOutW(dc, origin.x, origin.y, 0, nullptr, wide, static_cast<UINT>(count), advances);
  PictureDrawn();
}
