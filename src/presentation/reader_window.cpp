#include "presentation/reader_window.h"

#include "platform/graph.h"
#include "presentation/reader_layout.h"

int16_t graphicsDriver;
int16_t graphicsMode;

namespace {

constexpr int16_t customSizeMode = 13;  // the size given to GraphSetWindowSize
constexpr int16_t paletteDriver = 3;    // 8 bits a pixel through a 256-entry palette

}  // namespace

bool OpenReaderWindow() {
  GraphSetWindowSize(readerWidth, readerHeight);
  graphicsMode = customSizeMode;
  graphicsDriver = paletteDriver;
  InitGraph(graphicsDriver, graphicsMode, "Kestrova");
  return GraphResult() == graphOk;
}
