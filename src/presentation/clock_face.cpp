#include "presentation/clock_face.h"

#include "platform/graph.h"
#include "presentation/reader_layout.h"
#include "presentation/time_label.h"

namespace {

constexpr uint16_t leftToRight = 0;  // text direction
constexpr int16_t justifyLeft = 0;
constexpr int16_t justifyCentre = 1;
constexpr int16_t justifyTop = 0;

}  // namespace

void DrawClockFace(int32_t position, int32_t frameRate) {
  GraphSetColor(yellow);
  GraphSetTextStyle(labelFont, leftToRight, labelSize);
  GraphSetTextJustify(justifyLeft, justifyTop);
  const ShortString label = FormatPosition(position, frameRate);
  const std::string_view text = AsView(label);
  // Measured only after the label style is set, as the size depends on it.
  const auto y = static_cast<int16_t>(GraphMaxY() - GraphTextHeight(text) - labelMargin);
  const auto x = static_cast<int16_t>(GraphMaxX() - GraphTextWidth(text) - labelMargin);
  GraphDrawTextAt(x, y, text);
  GraphSetTextStyle(subtitleFont, leftToRight, subtitleSize);
  GraphSetTextJustify(justifyCentre, justifyTop);
  GraphSetColor(white);
}
