#include "platform/graph.h"

#include "platform/common/graph_state.h"
#include "platform/common/layer.h"
#include "platform/common/palette.h"
#include "platform/drawn_text.h"
#include "platform/web/browser.h"
#include "platform/web/faces.h"

namespace {

constexpr size_t maxCharacters = 1024;
char32_t characters[maxCharacters];

const CellFont* CurrentFont() {
  return WindowOpen() ? FaceFont(graphState.font) : nullptr;
}

}  // namespace

void GraphStartUp() {
  CodePageStartUp();
}

uint16_t GraphTextWidth(std::string_view text) {
  const CellFont* font = CurrentFont();
  return font == nullptr ? 0 : static_cast<uint16_t>(TextWidth(*font, text));
}

uint16_t GraphTextHeight(std::string_view) {
  return CurrentFont() == nullptr ? 0 : static_cast<uint16_t>(graphState.font.cellHeight);
}

// Glyph by glyph at whole-pixel pens, as the other layers lay text out.
void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  const CellFont* font = CurrentFont();
  if (font == nullptr) return;
  const size_t count = DecodeForDrawing(text, characters, maxCharacters);
  int advances[maxCharacters];
  int width = 0;
  for (size_t i = 0; i < count; ++i) {
    advances[i] = kestrova_glyph_advance(font->number, characters[i]);
    width += advances[i];
  }
  const CellOffset offset = JustifiedCellOffset(width, graphState.font.cellHeight, font->ascent);
  const PaletteColour& colour = DefaultPalette()[graphState.colourIndex];
  int penX = offset.along;
  for (size_t i = 0; i < count; ++i) {
    kestrova_draw_glyph(font->number, characters[i], x, y, graphState.font.direction % 360, penX,
                        offset.down + font->ascent, advances[i], font->underline, colour.red,
                        colour.green, colour.blue);
    penX += advances[i];
  }
}
