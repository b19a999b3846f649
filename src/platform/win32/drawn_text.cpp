#include "platform/drawn_text.h"

#include <windows.h>

#include <cstdio>

#include "platform/common/faces.h"
#include "platform/win32/faces.h"
#include "platform/win32/text.h"
#include "platform/win32/utf16.h"

namespace {

constexpr size_t maxUnits = 1024;
wchar_t wide[maxUnits];
INT advances[maxUnits];

char localeName[LOCALE_NAME_MAX_LENGTH * 3];
char codePageName[16];

// kestrova-prep's: a memory DC, which measures as the window's picture does, with the font
// selected into it.
HDC measureDc = nullptr;

}  // namespace

// Windows draws legacy text in the system's ANSI code page, which no setting of the program's
// own changes; the names are read once.
void CodePageStartUp() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const int units = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  const size_t bytes =
      units > 1 ? ToUtf8(name, static_cast<size_t>(units - 1), localeName, sizeof localeName - 1)
                : 0;
  localeName[bytes] = '\0';
  std::snprintf(codePageName, sizeof codePageName, "CP%u", GetACP());
}

std::string_view LocaleName() {
  return localeName;
}

std::string_view DrawingCodePage() {
  return codePageName;
}

bool OpenMeasureFont(uint16_t font, uint16_t size) {
  measureDc = CreateCompatibleDC(nullptr);
  if (measureDc == nullptr) return false;
  SetFontsDc(measureDc, static_cast<HFONT>(GetCurrentObject(measureDc, OBJ_FONT)));
  FillFaceSlots();
  FontRequest request{};
  if (!StyleRequest(font, 0, size, request) || FontIndex(request) < 0) {
    CloseMeasureFont();
    return false;
  }
  SelectObject(measureDc, FaceFont(request).font);
  return true;
}

int MeasuredWidth(std::string_view text) {
  if (measureDc == nullptr) return 0;
  return AdvanceSum(measureDc, wide, WideTextFor(text, wide, maxUnits), advances);
}

void CloseMeasureFont() {
  if (measureDc == nullptr) return;
  CloseOpenFonts();
  DeleteDC(measureDc);
  measureDc = nullptr;
  SetFontsDc(nullptr, nullptr);
}
