#include "platform/win32/faces.h"

#include <array>
#include <cstring>

#include "platform/common/face_names.h"

namespace {

// The faces' names are ASCII, the same in every ANSI code page; each is a C string.
std::array<const char*, faceSlotCount> slots{};

struct MadeFont {
  FontRequest request;
  CellFont font;
};
// The reader asks for two fonts; the classic fifteen slots fit with room to spare.
constexpr size_t fontCacheSize = 16;
std::array<MadeFont, fontCacheSize> fontCache{};
size_t madeFontCount = 0;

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

bool SameRequest(const FontRequest& a, const FontRequest& b) {
  return a.slot == b.slot && FontNumber(a.choice) == FontNumber(b.choice) &&
         a.cellHeight == b.cellHeight && a.direction == b.direction;
}

// A positive height asks GDI for the cell height (ascent plus descent), not the em size.
HFONT MakeFont(const FontRequest& request) {
  const int angle = request.direction * 10;
  return CreateFontA(request.cellHeight, 0, angle, angle, FontWeight(request.choice),
                     request.choice.italic, request.choice.underline, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, slots[request.slot]);
}

CellFont WithMetrics(HDC dc, HFONT font) {
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  return {font, static_cast<int>(metrics.tmHeight), static_cast<int>(metrics.tmAscent)};
}

}  // namespace

void FillFaceSlots(HDC dc) {
  slots.fill(nullptr);
  for (size_t i = 0; i < std::size(readerFaceNames); ++i) {
    const char* name = readerFaceNames[i].data();
    if (!HasFamily(dc, name)) break;
    slots[i] = name;
  }
}

bool FaceSlotFilled(int slot) {
  return slot >= 0 && slot < faceSlotCount && slots[slot] != nullptr;
}

CellFont FaceFont(HDC dc, const FontRequest& request, HFONT defaultFont) {
  if (!FaceSlotFilled(request.slot)) return WithMetrics(dc, defaultFont);
  for (size_t i = 0; i < madeFontCount; ++i) {
    if (SameRequest(fontCache[i].request, request)) return fontCache[i].font;
  }
  const HFONT font = madeFontCount < fontCacheSize ? MakeFont(request) : nullptr;
  if (font == nullptr) return WithMetrics(dc, defaultFont);
  fontCache[madeFontCount] = {request, WithMetrics(dc, font)};
  return fontCache[madeFontCount++].font;
}

void FacesShutDown() {
  for (size_t i = 0; i < madeFontCount; ++i) DeleteObject(fontCache[i].font.font);
  madeFontCount = 0;
}
