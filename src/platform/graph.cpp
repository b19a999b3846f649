#include "platform/graph.h"

// First cut: the operations exist so that the program links; the window follows.

namespace {
uint16_t windowWidth = 0;
uint16_t windowHeight = 0;
}  // namespace

void GraphStartUp() {}
void GraphSetWindowSize(uint16_t width, uint16_t height) {
  windowWidth = width;
  windowHeight = height;
}
void InitGraph(int16_t&, int16_t&, std::string_view) {}
void GraphClose() {}
int16_t GraphMaxX() { return static_cast<int16_t>(windowWidth - 1); }
int16_t GraphMaxY() { return static_cast<int16_t>(windowHeight - 1); }
void GraphSetColor(uint32_t) {}
void GraphSetTextStyle(uint16_t, uint16_t, uint16_t) {}
void GraphSetTextJustify(int16_t, int16_t) {}
uint16_t GraphTextWidth(std::string_view) { return 0; }
uint16_t GraphTextHeight(std::string_view) { return 0; }
void GraphDrawTextAt(int16_t, int16_t, std::string_view) {}
void GraphClear() {}
bool GraphCloseRequested() { return false; }
