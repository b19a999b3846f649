#include "platform/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/common/graph_state.h"
#include "platform/common/palette.h"
#include "platform/sdl/code_page.h"
#include "platform/sdl/faces.h"
#include "platform/sdl/text_measure.h"
#include "platform/sdl/window.h"

namespace {

constexpr size_t maxCharacters = 1024;

bool windowOpen = false;

// The text state beyond the shared one, on the program's thread.
FontRequest fontRequest{};
uint16_t textDirection = 0;

char32_t characters[maxCharacters];

const CellFont* CurrentFont() {
  return windowOpen ? FaceFont(fontRequest) : nullptr;
}

// Places text pixels relative to the text's reference point, turned by the text direction.
struct Placement {
  int x, y;
  double cosine, sine;

  void Plot(Picture& picture, int dx, int dy) const {
    const int px = x + static_cast<int>(std::lround(dx * cosine + dy * sine));
    const int py = y + static_cast<int>(std::lround(dy * cosine - dx * sine));
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return;
    picture.pixels[static_cast<size_t>(py) * picture.width + px] = graphState.colourIndex;
  }
};

Placement PlacementFor(int16_t x, int16_t y) {
  const double angle = (textDirection % 360) * M_PI / 180;
  return {x, y, std::cos(angle), std::sin(angle)};
}

// Paints the glyph's own pixels only, its baseline on row `baseline`; solid rendering gives
// index 0 for the background.
void PaintGlyph(TTF_Font* font, char32_t character, int penX, int baseline, const Placement& place,
                Picture& picture) {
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
      if (pixels[column] != 0) place.Plot(picture, left + column, top + row);
    }
  }
  SDL_FreeSurface(glyph);
}

}  // namespace

void GraphStartUp() {
  CodePageStartUp();
}

// Every driver and mode opens the one kind of window this program has: 8 bits a pixel through
// the default palette, at the size given to GraphSetWindowSize.
void InitGraph(int16_t&, int16_t&, std::string_view caption) {
  if (windowOpen) return;
  const std::string_view complaint =
      NoteOpening(OpenWindow(graphState.windowWidth, graphState.windowHeight, caption));
  if (!complaint.empty()) {
    std::fwrite(complaint.data(), 1, complaint.size(), stderr);
    return;
  }
  windowOpen = true;
  FillFaceSlots();
  fontRequest = {-1, FontOf(0), CellHeightForSize(16)};  // the system's default face
  SetOpeningDefaults();
}

void GraphClose() {
  if (!windowOpen) return;
  windowOpen = false;
  FacesShutDown();
  CloseWindow();
}

void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  if (StyleRequest(font, size, fontRequest)) textDirection = direction;
}

uint16_t GraphTextWidth(std::string_view text) {
  const CellFont* font = CurrentFont();
  if (font == nullptr) return 0;
  return static_cast<uint16_t>(TextWidth(font->font, text));
}

uint16_t GraphTextHeight(std::string_view) {
  return CurrentFont() == nullptr ? 0 : static_cast<uint16_t>(fontRequest.cellHeight);
}

void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  const CellFont* font = CurrentFont();
  if (font == nullptr) return;
  const size_t count = DecodeForDrawing(text, characters, maxCharacters);
  const int width = AdvanceSum(font->font, characters, count);
  const CellOffset offset = JustifiedCellOffset(width, fontRequest.cellHeight, font->ascent);
  int penX = offset.along;
  const int top = offset.down;
  const Placement place = PlacementFor(x, y);
  Picture& picture = WindowPicture();
  for (size_t i = 0; i < count; ++i) {
    PaintGlyph(font->font, characters[i], penX, top + font->ascent, place, picture);
    penX += GlyphAdvance(font->font, characters[i]);
  }
}

void GraphClear() {
  if (!windowOpen) return;
  Picture& picture = WindowPicture();
  std::fill(picture.pixels.begin(), picture.pixels.end(), NearestPaletteEntry(black));
}

bool GraphCloseRequested() {
  return WindowCloseRequested();
}
