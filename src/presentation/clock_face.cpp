#include "presentation/clock_face.h"

#include <charconv>

#include "platform/graph.h"
#include "playback/playback_state.h"

namespace {

// Font numbers: face slot in the low 4 bits, weight step (400 + 300 × k) in bits 4 to 7.
constexpr uint16_t labelFont = 0;      // slot 0, normal
constexpr uint16_t labelSize = 2;      // 16-pixel cell
constexpr uint16_t subtitleFont = 20;  // slot 4, bold
constexpr uint16_t subtitleSize = 20;  // 20-pixel cell
constexpr uint16_t leftToRight = 0;    // text direction
constexpr int16_t justifyLeft = 0;
constexpr int16_t justifyCentre = 1;
constexpr int16_t justifyTop = 0;
constexpr int margin = 5;  // the label's cell ends 6 pixels inside the right and bottom edges

void Append(ShortString& label, char c) {
  label.text[label.length++] = c;
}

// The decimal digits of `value`, with "0" put in front until there are at least `width`.
void AppendNumber(ShortString& label, int32_t value, int width) {
  char digits[10];
  const auto length =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  for (int pad = length; pad < width; ++pad) Append(label, '0');
  for (int i = 0; i < length; ++i) Append(label, digits[i]);
}

}  // namespace

ShortString FormatPosition(int32_t position) {
  const int32_t p = position < 0 ? 0 : position;
  const int32_t rate = playback.frameRate;
  ShortString label{};
  AppendNumber(label, p / (rate * 60), 3);
  Append(label, ':');
  AppendNumber(label, p / rate % 60, 2);
  Append(label, '.');
  AppendNumber(label, p % rate, 2);
  return label;
}

void DrawClockFace() {
  GraphSetColor(yellow);
  GraphSetTextStyle(labelFont, leftToRight, labelSize);
  GraphSetTextJustify(justifyLeft, justifyTop);
  const ShortString label = FormatPosition(currentPosition());
  const std::string_view text = AsView(label);
  const auto y = static_cast<int16_t>(GraphMaxY() - GraphTextHeight(text) - margin);
  const auto x = static_cast<int16_t>(GraphMaxX() - GraphTextWidth(text) - margin);
  GraphDrawTextAt(x, y, text);
  GraphSetTextStyle(subtitleFont, leftToRight, subtitleSize);
  GraphSetTextJustify(justifyCentre, justifyTop);
  GraphSetColor(white);
}
