#include "sheet_rows.h"

#include <utility>

namespace {

std::string Unescaped(std::string_view html) {
  static constexpr std::pair<std::string_view, char> references[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string text;
  for (size_t i = 0; i < html.size();) {
    bool replaced = false;
    for (const auto& [reference, c] : references) {
      if (html.substr(i).starts_with(reference)) {
        text += c;
        i += reference.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) text += html[i++];
  }
  return text;
}

// The text between `open` and the next `close` from `at`, `at` moved past it; empty, `at` at the
// end, where there is none.
std::string Between(std::string_view page, std::string_view open, std::string_view close,
                    size_t& at) {
  const size_t opened = page.find(open, at);
  const size_t to = opened == std::string_view::npos ? opened : page.find(close, opened);
  if (to == std::string_view::npos) {
    at = page.size();
    return {};
  }
  const size_t from = opened + open.size();
  at = to + close.size();
  return Unescaped(page.substr(from, to - from));
}

}  // namespace

std::vector<SheetRow> SheetRows(std::string_view page) {
  std::vector<SheetRow> rows;
  for (size_t at = page.find("<tr><td"); at != std::string_view::npos;
       at = page.find("<tr><td", at)) {
    SheetRow row;
    row.label = Between(page, "<td class=\"start\">", "</td>", at);
    row.seconds = Between(page, "<td class=\"length\">", "</td>", at);
    row.lineOne = Between(page, "<td class=\"text\"><div>", "</div>", at);
    row.lineTwo = Between(page, "<div>", "</div>", at);
    row.mark = Between(page, "<td class=\"mark\">", "</td>", at);
    rows.push_back(row);
  }
  return rows;
}

bool RowsHoldOnlyTheirTags(std::string_view page) {
  const size_t body = page.find("<tbody>");
  const size_t bodyEnd = page.find("</tbody>");
  if (body == std::string_view::npos || bodyEnd == std::string_view::npos) return false;
  std::string rows(page.substr(body + 7, bodyEnd - body - 7));
  for (const std::string_view tag :
       {"<tr>", "</tr>", "<td class=\"number\">", "<td class=\"start\">", "<td class=\"length\">",
        "<td class=\"text\">", "<td class=\"mark\">", "</td>", "<div>", "</div>"}) {
    for (size_t at = rows.find(tag); at != std::string::npos; at = rows.find(tag, at))
      rows.erase(at, tag.size());
  }
  return rows.find('<') == std::string::npos;
}
