#include "platform/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/code_page.h"
#include "platform/faces.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/window.h"

namespace {

constexpr int16_t lastSlot = 15;  // "no face": leaves the style as it is
constexpr size_t maxCharacters = 1024;

uint16_t windowWidth = 640;
uint16_t windowHeight = 480;
bool windowOpen = false;

// The text state, on the program's thread.
uint8_t colourIndex = 0;
FontRequest fontRequest{};
uint16_t textDirection = 0;
int16_t horizontalJustify = 0;
int16_t verticalJustify = 0;

char32_t characters[maxCharacters];

void CloseAtExit() {
  GraphClose();
}

int CellHeightForSize(uint16_t size) {
  return size <= 5 ? std::max(1, 8 * size) : size;
}

TTF_Font* CurrentFont() {
  return windowOpen ? FaceFont(fontRequest) : nullptr;
}

int GlyphAdvance(TTF_Font* font, char32_t character) {
  int advance = 0;
  TTF_GlyphMetrics32(font, character, nullptr, nullptr, nullptr, nullptr, &advance);
  return advance;
}

// The sum of the advances: kerning is not applied, so widths add up glyph by glyph.
int AdvanceSum(TTF_Font* font, const char32_t* text, size_t count) {
  int width = 0;
  for (size_t i = 0; i < count; ++i) width += GlyphAdvance(font, text[i]);
  return width;
}

// Places text pixels relative to the text's reference point, turned by the text direction.
struct Placement {
  int x, y;
  double cosine, sine;

  void Plot(BackBuffer& buffer, int dx, int dy) const {
    const int px = x + static_cast<int>(std::lround(dx * cosine + dy * sine));
    const int py = y + static_cast<int>(std::lround(dy * cosine - dx * sine));
    if (px < 0 || py < 0 || px >= buffer.width || py >= buffer.height) return;
    buffer.pixels[static_cast<size_t>(py) * buffer.width + px] = colourIndex;
  }
};

Placement PlacementFor(int16_t x, int16_t y) {
  const double angle = (textDirection % 360) * M_PI / 180;
  return {x, y, std::cos(angle), std::sin(angle)};
}

// Paints the glyph's own pixels only; solid rendering gives index 0 for the background.
void PaintGlyph(TTF_Font* font, char32_t character, int penX, int top, const Placement& place,
                BackBuffer& buffer) {
  int minX = 0;
  TTF_GlyphMetrics32(font, character, &minX, nullptr, nullptr, nullptr, nullptr);
  SDL_Surface* glyph = TTF_RenderGlyph32_Solid(font, character, SDL_Color{255, 255, 255, 255});
  if (glyph == nullptr) return;
  // A glyph reaching left of its pen position starts that far into its surface.
  const int left = penX - std::max(0, -minX);
  for (int row = 0; row < glyph->h; ++row) {
    const auto* pixels = static_cast<const uint8_t*>(glyph->pixels) + row * glyph->pitch;
    for (int column = 0; column < glyph->w; ++column) {
      if (pixels[column] != 0) place.Plot(buffer, left + column, top + row);
    }
  }
  SDL_FreeSurface(glyph);
}

}  // namespace

void GraphStartUp() {
  CodePageStartUp();
  WindowStartUp();
  std::atexit(CloseAtExit);
}

void GraphSetWindowSize(uint16_t width, uint16_t height) {
  windowWidth = width;
  windowHeight = height;
}

// Every driver and mode opens the one kind of window this program has: 8 bits a pixel through
// the default palette, at the size given to GraphSetWindowSize.
void InitGraph(int16_t&, int16_t&, std::string_view caption) {
  if (windowOpen) return;
  const std::string_view failure = OpenWindow(windowWidth, windowHeight, caption);
  if (!failure.empty()) {
    // Without a window no key could ever end the program: say why and stop.
    std::fprintf(stderr, "kestrova: cannot open the window: %.*s\n",
                 static_cast<int>(failure.size()), failure.data());
    EndProgram(1);
  }
  windowOpen = true;
  FillFaceSlots();
  fontRequest = {-1, 400, false, false, CellHeightForSize(16)};  // the system's default face
  GraphSetColor(white);
  GraphSetTextStyle(0, 0, 16);
  GraphSetTextJustify(0, 0);
}

void GraphClose() {
  // The display has gone and Xlib ends the program from the window thread: nothing to close.
  if (OnWindowThread()) {
    AbandonWindowThread();
    return;
  }
  CloseWindow();
  if (!windowOpen) return;
  windowOpen = false;
  FacesShutDown();
}

int16_t GraphMaxX() {
  return static_cast<int16_t>(windowWidth - 1);
}
int16_t GraphMaxY() {
  return static_cast<int16_t>(windowHeight - 1);
}

void GraphSetColor(uint32_t colour) {
  colourIndex = NearestPaletteEntry(colour);
}

void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  const int slot = font & 0xF;
  if (slot == lastSlot || !FaceSlotFilled(slot)) return;
  fontRequest = {slot, 400 + 300 * ((font >> 4) & 0xF), (font & 0xF000) != 0, (font & 0x0F00) != 0,
                 CellHeightForSize(size)};
  textDirection = direction;
}

// A value outside 0 to 2 leaves the whole justification as it was.
void GraphSetTextJustify(int16_t horizontal, int16_t vertical) {
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) return;
  horizontalJustify = horizontal;
  verticalJustify = vertical;
}

uint16_t GraphTextWidth(std::string_view text) {
  TTF_Font* font = CurrentFont();
  if (font == nullptr) return 0;
  return static_cast<uint16_t>(
      AdvanceSum(font, characters, DecodeForDrawing(text, characters, maxCharacters)));
}

uint16_t GraphTextHeight(std::string_view) {
  TTF_Font* font = CurrentFont();
  return font == nullptr ? 0 : static_cast<uint16_t>(TTF_FontHeight(font));
}

void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text) {
  TTF_Font* font = CurrentFont();
  if (font == nullptr) return;
  const size_t count = DecodeForDrawing(text, characters, maxCharacters);
  const int width = AdvanceSum(font, characters, count);
  int penX = horizontalJustify == 1 ? -(width / 2) : horizontalJustify == 2 ? -width : 0;
  const int top = verticalJustify == 1   ? -TTF_FontHeight(font)
                  : verticalJustify == 2 ? -TTF_FontAscent(font)
                                         : 0;
  const Placement place = PlacementFor(x, y);
  BackBuffer& buffer = WindowBackBuffer();
  {
    const std::lock_guard<std::mutex> guard(buffer.lock);
    for (size_t i = 0; i < count; ++i) {
      PaintGlyph(font, characters[i], penX, top, place, buffer);
      penX += GlyphAdvance(font, characters[i]);
    }
  }
  ShowBackBuffer();
}

void GraphClear() {
  if (!windowOpen) return;
  BackBuffer& buffer = WindowBackBuffer();
  {
    const std::lock_guard<std::mutex> guard(buffer.lock);
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), NearestPaletteEntry(black));
  }
  ShowBackBuffer();
}

bool GraphCloseRequested() {
  return WindowCloseRequested();
}
