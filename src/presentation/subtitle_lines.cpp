#include "presentation/subtitle_lines.h"

#include "platform/graph.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"

void DrawSubtitle(std::string_view text) {
  const int16_t centre = static_cast<int16_t>(GraphMaxX() / 2);
  const DisplayLines lines = DrawnLines(text);
  GraphDrawTextAt(centre, lineOneTop, lines.one);
  if (!lines.two.empty()) GraphDrawTextAt(centre, lineTwoTop, lines.two);
}
