#include "presentation/time_label.h"

#include <charconv>

namespace {

void Append(ShortString& label, char c) {
  label.text[label.length++] = c;
}

// The decimal digits of `value`, with "0" put in front until there are at least `width`.
void AppendNumber(ShortString& label, int32_t value, int width) {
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
  AppendNumber(label, p / (rate * 60), 3);
  Append(label, ':');
  AppendNumber(label, p / rate % 60, 2);
  Append(label, '.');
  AppendNumber(label, p % rate, 2);
  return label;
}
