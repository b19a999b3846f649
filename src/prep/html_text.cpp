#include "prep/html_text.h"

#include "prep/findings.h"

void AppendHtmlText(std::string& page, std::string_view text) {
  for (const char c : Escaped(text)) {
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
}
