#include "platform/common/terminal_text.h"

#include "platform/common/utf8.h"

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Characters that draw nothing yet change how the text around them reads: the Arabic letter
// mark, the Mongolian vowel separator, zero-width spaces and joiners, the left-to-right and
// right-to-left marks, the line and paragraph separators, bidi embeddings, overrides and
// isolates, the invisible operators, the deprecated format controls, the byte-order mark,
// interlinear annotations and the tag characters.
constexpr CodeRange invisibleRanges[] = {
    {0x061C, 0x061C}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x2028, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool Printable(char32_t code) {
  if (code < 0xA0) return code >= 0x20 && code < 0x7F;
  for (const CodeRange& range : invisibleRanges) {
    if (code >= range.first && code <= range.last) return false;
  }
  return true;
}

}  // namespace

std::string Escaped(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  const auto escape = [&escaped](std::string_view bytes) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      escaped += "\\x";
      escaped += hex[byte >> 4];
      escaped += hex[byte & 15];
    }
  };
  for (size_t i = 0; i < text.size();) {
    // A whole UTF-8 character passes when it shows as itself; any other byte is escaped alone.
    const size_t length = Utf8SequenceLength(static_cast<uint8_t>(text[i]));
    const std::string_view character = text.substr(i, length == 0 ? 1 : length);
    char32_t code = 0;
    const bool whole =
        length > 0 && character.size() == length && DecodeUtf8(character, &code, 1) == 1;
    if (!whole) {
      escape(character.substr(0, 1));
      ++i;
      continue;
    }
    if (Printable(code))
      escaped += character;
    else
      escape(character);
    i += length;
  }
  return escaped;
}
