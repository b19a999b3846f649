#include "platform/win32/faces.h"

#include <array>
#include <cstring>

#include "platform/common/font_choice.h"
#include "platform/common/layer.h"

namespace {

std::array<CellFont, openFontCapacity> fonts{};
HDC fontsDc = nullptr;
HFONT fontsDcFont = nullptr;

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one font of the family is enough
}

bool HasFamily(HDC dc, const char* name) {
  LOGFONTA wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  strncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExA(dc, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// A positive height asks GDI for the cell height (ascent plus descent), not the em size. The
// faces' names are ASCII, the same in every ANSI code page, and each is a C string.
HFONT MakeFont(const FontRequest& request) {
  const int angle = request.direction * 10;
  return CreateFontA(request.cellHeight, 0, angle, angle, FontWeight(request.choice),
                     request.choice.italic, request.choice.underline, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, SlotFamily(request.slot).data());
}

CellFont WithMetrics(HDC dc, HFONT font) {
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  return {font, static_cast<int>(metrics.tmHeight), static_cast<int>(metrics.tmAscent)};
}

}  // namespace

void SetFontsDc(HDC dc, HFONT defaultFont) {
  fontsDc = dc;
  fontsDcFont = defaultFont;
}

std::string_view FamilyFor(size_t face) {
  const std::string_view name = readerFaceNames[face];
  return HasFamily(fontsDc, name.data()) ? name : std::string_view();
}

bool OpenFont(size_t index, const FontRequest& request) {
  const HFONT font = MakeFont(request);
  if (font == nullptr) return false;
  fonts[index] = WithMetrics(fontsDc, font);
  return true;
}

// The device context's own font goes back into it first: a font still selected into one cannot
// be deleted.
void CloseFonts(size_t count) {
  SelectObject(fontsDc, fontsDcFont);
  for (size_t i = 0; i < count; ++i) DeleteObject(fonts[i].font);
}

CellFont FaceFont(const FontRequest& request) {
  const ptrdiff_t index = FaceSlotFilled(request.slot) ? FontIndex(request) : -1;
  return index < 0 ? WithMetrics(fontsDc, fontsDcFont) : fonts[index];
}
