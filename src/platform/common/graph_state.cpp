#include "platform/common/graph_state.h"

#include "platform/common/palette.h"
#include "platform/graph.h"

GraphState graphState;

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
