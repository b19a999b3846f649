#include "platform/sdl/text_measure.h"

#include "platform/common/faces.h"
#include "platform/drawn_text.h"
#include "platform/sdl/code_page.h"
#include "platform/sdl/faces.h"

namespace {

constexpr size_t maxCharacters = 1024;
char32_t characters[maxCharacters];
TTF_Font* measureFont = nullptr;  // kestrova-prep's

}  // namespace

int GlyphAdvance(TTF_Font* font, char32_t character) {
  // Stays 0 when the font gives no metrics for the character.
  int advance = 0;
  TTF_GlyphMetrics32(font, character, nullptr, nullptr, nullptr, nullptr, &advance);
  return advance;
}

int AdvanceSum(TTF_Font* font, const char32_t* text, size_t count) {
  int width = 0;
  for (size_t i = 0; i < count; ++i) width += GlyphAdvance(font, text[i]);
  return width;
}

int TextWidth(TTF_Font* font, std::string_view text) {
  return AdvanceSum(font, characters, DecodeForDrawing(text, characters, maxCharacters));
}

bool OpenMeasureFont(uint16_t font, uint16_t size) {
  FillFaceSlots();
  FontRequest request{};
  if (!StyleRequest(font, 0, size, request)) return false;
  const CellFont* cellFont = FaceFont(request);
  measureFont = cellFont == nullptr ? nullptr : cellFont->font;
  return measureFont != nullptr;
}

int MeasuredWidth(std::string_view text) {
  return measureFont == nullptr ? 0 : TextWidth(measureFont, text);
}

void CloseMeasureFont() {
  measureFont = nullptr;
  CloseOpenFonts();
}
