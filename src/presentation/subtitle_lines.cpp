#include "presentation/subtitle_lines.h"

#include <algorithm>

#include "platform/graph.h"
#include "presentation/reader_layout.h"

void DrawSubtitle(std::string_view text) {
  const int16_t centre = static_cast<int16_t>(GraphMaxX() / 2);
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos || bar == 0) {
    GraphDrawTextAt(centre, lineOneTop, text.substr(0, subtitleLineCapacity));
    return;
  }
  GraphDrawTextAt(centre, lineOneTop, text.substr(0, std::min(bar, subtitleLineCapacity)));
  const std::string_view lineTwo = text.substr(bar + 1, subtitleLineCapacity);
  if (!lineTwo.empty()) GraphDrawTextAt(centre, lineTwoTop, lineTwo);
}
