#include "presentation/reader_window.h"

#include "platform/graph.h"
#include "presentation/reader_layout.h"

bool OpenReaderWindow() {
  GraphSetWindowSize(readerWidth, readerHeight);
  InitGraph("Kestrova");
  return GraphResult() == graphOk;
}
