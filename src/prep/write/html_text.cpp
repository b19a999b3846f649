#include "prep/write/html_text.h"

#include <algorithm>

#include "platform/common/utf8.h"

namespace {

void AppendEscaped(std::string& page, char c) {
  static constexpr char hex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  page += "\\x";
  page += hex[byte >> 4];
  page += hex[byte & 15];
}

void AppendCharacter(std::string& page, char c) {
  switch (c) {
    case '&':
      page += "&amp;";
      break;
    case '<':
      page += "&lt;";
      break;
    case '>':
      page += "&gt;";
      break;
    case '"':
      page += "&quot;";
      break;
    case '\'':
      page += "&#39;";
      break;
    default:
      page += c;
  }
}

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// The length of the whole UTF-8 character that `text` begins with, its code in `code`; 0 where
// it begins with none.
size_t WholeCharacter(std::string_view text, char32_t& code) {
  const size_t length = Utf8SequenceLength(static_cast<uint8_t>(text[0]));
  if (length == 0 || text.size() < length || DecodeUtf8(text.substr(0, length), &code, 1) != 1)
    return 0;
  return length;
}

}  // namespace

void AppendHtmlText(std::string& page, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const size_t length = WholeCharacter(text.substr(i), code);
    if (length == 0 || IsControl(code)) {
      // A control is escaped whole, a byte that begins no character alone.
      const size_t escaped = std::max<size_t>(length, 1);
      for (const char c : text.substr(i, escaped)) AppendEscaped(page, c);
      i += escaped;
    } else if (length == 1) {
      AppendCharacter(page, text[i++]);
    } else {
      page += text.substr(i, length);
      i += length;
    }
  }
}
