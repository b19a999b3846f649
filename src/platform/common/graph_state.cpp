#include "platform/common/graph_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/common/font_choice.h"
#include "platform/common/layer.h"
#include "platform/common/palette.h"
#include "platform/common/window_keys.h"
#include "platform/graph.h"

GraphState graphState;

namespace {

constexpr int16_t graphNotDetected = -2;  // no window could be opened
char complaint[256];

// Notes the outcome of opening the window in the result code: `failure` is empty when it
// opened, else the reason why not. Returns the line for stderr that names the reason, empty
// when the window opened.
std::string_view NoteOpening(std::string_view failure) {
  graphState.result = failure.empty() ? graphOk : graphNotDetected;
  if (failure.empty()) return {};
  const int length =
      std::snprintf(complaint, sizeof complaint, "kestrova: cannot open the window: %.*s\n",
                    static_cast<int>(failure.size()), failure.data());
  return {complaint, std::min(static_cast<size_t>(length), sizeof complaint - 1)};
}

}  // namespace

// The one kind of window this program has: 8 bits a pixel through the default palette, at the
// size given to GraphSetWindowSize. Then the defaults: white, the surface's default face at 16
// pixels, text justified left and top.
void InitGraph(std::string_view caption) {
  if (WindowOpen()) return;
  const std::string_view complaint =
      NoteOpening(OpenWindow(graphState.windowWidth, graphState.windowHeight, caption));
  if (!complaint.empty()) {
    WriteErrorLine(complaint);
    return;
  }
  FillFaceSlots();
  graphState.font = {-1, FontOf(0), CellHeightForSize(16), 0};
  GraphSetColor(white);
  GraphSetTextStyle(0, 0, 16);
  GraphSetTextJustify(0, 0);
}

void GraphClose() {
  if (!WindowOpen()) return;
  CloseOpenFonts();
  CloseWindow();
}

void GraphSetWindowSize(uint16_t width, uint16_t height) {
  graphState.windowWidth = width;
  graphState.windowHeight = height;
}

int16_t GraphResult() {
  return graphState.result;
}

int16_t GraphMaxX() {
  return static_cast<int16_t>(graphState.windowWidth - 1);
}

int16_t GraphMaxY() {
  return static_cast<int16_t>(graphState.windowHeight - 1);
}

void GraphSetColor(uint32_t colour) {
  graphState.colourIndex = NearestPaletteEntry(colour);
}

// A value outside 0 to 2 leaves the whole justification as it was.
void GraphSetTextJustify(int16_t horizontal, int16_t vertical) {
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) return;
  graphState.horizontalJustify = horizontal;
  graphState.verticalJustify = vertical;
}

CellOffset JustifiedCellOffset(int width, int cellHeight, int ascent) {
  const int16_t horizontal = graphState.horizontalJustify;
  const int16_t vertical = graphState.verticalJustify;
  return {horizontal == 1   ? -(width / 2)
          : horizontal == 2 ? -width
                            : 0,
          vertical == 1   ? -cellHeight
          : vertical == 2 ? -ascent
                          : 0};
}

void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  StyleRequest(font, direction, size, graphState.font);
}

void GraphClear() {
  if (WindowOpen()) FillPicture(NearestPaletteEntry(black));
}

bool GraphCloseRequested() {
  return WindowCloseRequested();
}

TextTurn CurrentTextTurn() {
  const double angle = (graphState.font.direction % 360) * std::numbers::pi / 180;
  return {std::cos(angle), std::sin(angle)};
}

PixelPoint Turned(const TextTurn& turn, int x, int y, int along, int down) {
  return {x + static_cast<int>(std::lround(along * turn.cosine + down * turn.sine)),
          y + static_cast<int>(std::lround(down * turn.cosine - along * turn.sine))};
}
