#include "platform/graph.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/common/graph_state.h"
#include "platform/sdl/code_page.h"
#include "platform/sdl/faces.h"
#include "platform/sdl/text_measure.h"
#include "platform/sdl/window.h"

namespace {

constexpr size_t maxCharacters = 1024;

char32_t characters[maxCharacters];

CellFont* CurrentFont() {
  return WindowOpen() ? FaceFont(graphState.font) : nullptr;
}

// Paints the glyph's own pixels only, its baseline on row `baseline`, its cell turned about
// (x, y) by the text direction; solid rendering gives index 0 for the background.
void PaintGlyph(TTF_Font* font, char32_t character, int penX, int baseline, int16_t x, int16_t y,
                const TextTurn& turn, Picture& picture) {
  int minX = 0, maxY = 0;
  TTF_GlyphMetrics32(font, character, &minX, nullptr, nullptr, &maxY, nullptr);
  SDL_Surface* glyph = TTF_RenderGlyph32_Solid(font, character, SDL_Color{255, 255, 255, 255});
  if (glyph == nullptr) return;
  // The surface starts that far left of the pen where the glyph reaches left of it, and that
  // far above the renderer's ascent where the glyph rises above it.
  const int left = penX - std::max(0, -minX);
  const int fontAscent = TTF_FontAscent(font);
  const int top = baseline - fontAscent - std::max(0, maxY - fontAscent);
  for (int row = 0; row < glyph->h; ++row) {
    const auto* pixels = static_cast<const uint8_t*>(glyph->pixels) + row * glyph->pitch;
    for (int column = 0; column < glyph->w; ++column) {
      if (pixels[column] == 0) continue;
      const PixelPoint point = Turned(turn, x, y, left + column, top + row);
      if (point.x < 0 || point.y < 0 || point.x >= picture.width || point.y >= picture.height) {
        continue;
      }
      picture.pixels[static_cast<size_t>(point.y) * picture.width + point.x] =
          graphState.colourIndex;
    }
  }
  SDL_FreeSurface(glyph);
}

// The bytes of the program's strings that stand for printable characters in any code page.
constexpr auto printableBytes = [] {
  std::array<char, 256 - 33> bytes{};
  for (size_t i = 0, code = ' '; code < 256; ++code) {
    if (code != 127) bytes[i++] = static_cast<char>(code);
  }
  return bytes;
}();

}  // namespace

void ReadyCurrentFont() {
  CellFont* font = CurrentFont();
  if (font == nullptr || font->glyphsRendered) return;
  font->glyphsRendered = true;
  // The bytes the code page lacks leave errno set, and Xlib words the loss of the display
  // from whatever errno holds then.
  const int previousErrno = errno;
  const size_t count = DecodeForDrawing(
      std::string_view(printableBytes.data(), printableBytes.size()), characters, maxCharacters);
  for (size_t i = 0; i < count; ++i) {
    GlyphAdvance(font->font, characters[i]);
    SDL_FreeSurface(
        TTF_RenderGlyph32_Solid(font->font, characters[i], SDL_Color{255, 255, 255, 255}));
  }
  errno = previousErrno;
}

void GraphStartUp() {
  CodePageStartUp();
}

uint16_t GraphTextWidth(std::string_view text) {
  const CellFont* font = CurrentFont();
  if (font == nullptr) return 0;
  return static_cast<uint16_t>(TextWidth(font->font, text));
}

uint16_t GraphTextHeight(std::string_view) {
  return CurrentFont() == nullptr ? 0 : static_cast<uint16_t>(graphState.font.cellHeight);
}

void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  const CellFont* font = CurrentFont();
  if (font == nullptr) return;
  const size_t count = DecodeForDrawing(text, characters, maxCharacters);
  const int width = AdvanceSum(font->font, characters, count);
  const CellOffset offset = JustifiedCellOffset(width, graphState.font.cellHeight, font->ascent);
  int penX = offset.along;
  const TextTurn turn = CurrentTextTurn();
  Picture& picture = WindowPicture();
  for (size_t i = 0; i < count; ++i) {
    PaintGlyph(font->font, characters[i], penX, offset.down + font->ascent, x, y, turn, picture);
    penX += GlyphAdvance(font->font, characters[i]);
  }
}
