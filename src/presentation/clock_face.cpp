/*
 * Turns a frame position into a label and paints it in the window's bottom right corner. The
 * digits are put together first, since the text's measured size decides where it goes. Colour,
 * font and justification set here stay in force for later drawing, so the order of the calls
 * matters.
 */
#include "presentation/clock_face.h"

#include <charconv>

#include "platform/graph.h"
#include "presentation/reader_layout.h"

namespace {

constexpr uint16_t leftToRight = 0;  // text direction
constexpr int16_t justifyLeft = 0;
constexpr int16_t justifyCentre = 1;
constexpr int16_t justifyTop = 0;

void Append(ShortString& label, char c) {
  label.text[label.length++] = c;
}

// The decimal digits of `value`, with "0" put in front until there are at least `width`.
void AppendNumber(ShortString& label, int32_t value, int width) {
  // Ten characters hold 2147483647, the largest value; a long negative one would need an eleventh,
  // but positions are clamped at 0 first.
  char digits[10] = {};  // MinGW's GCC cannot see that to_chars fills it
  const auto length =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  for (int pad = length; pad < width; ++pad) Append(label, '0');
  for (int i = 0; i < length; ++i) Append(label, digits[i]);
}

}  // namespace

ShortString FormatPosition(int32_t position, int32_t rate) {
  const int32_t p = position < 0 ? 0 : position;
  ShortString label{};
  // Position 1540 at rate 25 gives 1540 / 1500 = 1, 61 % 60 = 1 and 1540 % 25 = 15: "001:01.15".
  AppendNumber(label, p / (rate * 60), 3);
  Append(label, ':');
  AppendNumber(label, p / rate % 60, 2);
  Append(label, '.');
  AppendNumber(label, p % rate, 2);
  return label;
}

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
