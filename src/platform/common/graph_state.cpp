#include "platform/common/graph_state.h"

#include <algorithm>
#include <cstdio>

#include "platform/common/palette.h"
#include "platform/graph.h"

GraphState graphState;

namespace {

constexpr int16_t graphNotDetected = -2;  // no window could be opened
char complaint[256];

}  // namespace

std::string_view NoteOpening(std::string_view failure) {
  graphState.result = failure.empty() ? graphOk : graphNotDetected;
  if (failure.empty()) return {};
  const int length =
      std::snprintf(complaint, sizeof complaint, "kestrova: cannot open the window: %.*s\n",
                    static_cast<int>(failure.size()), failure.data());
  return {complaint, std::min(static_cast<size_t>(length), sizeof complaint - 1)};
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

void SetOpeningDefaults() {
  GraphSetColor(white);
  GraphSetTextStyle(0, 0, 16);
  GraphSetTextJustify(0, 0);
}
