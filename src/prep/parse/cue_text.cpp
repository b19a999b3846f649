#include "prep/parse/cue_text.h"

#include <cstdint>
#include <cstring>

#include "platform/common/utf8.h"
#include "prep/common/byte_words.h"
#include "prep/common/characters.h"
#include "prep/parse/source_lines.h"

namespace {

// Where the next `closer` stands at or after a position, each searched for once: a line of a
// million unclosed "<a" is read in linear time.
class NextCloser {
 public:
  NextCloser(std::string_view text, char closer) : text_(text), closer_(closer) {}
  size_t From(size_t position) {
    if (!searched_ || (known_ != std::string_view::npos && known_ < position)) {
      known_ = text_.find(closer_, position);
      searched_ = true;
    }
    return known_;
  }

 private:
  std::string_view text_;
  char closer_;
  size_t known_ = std::string_view::npos;
  bool searched_ = false;
};

struct Closers {
  NextCloser angle;
  NextCloser brace;
  explicit Closers(std::string_view text) : angle(text, '>'), brace(text, '}') {}
};

// Length of the tag at `position`: "<" with "/" or a letter or digit after it, up to ">".
// 0 where none starts, so a "<" in plain text stays.
size_t AngleTagLength(std::string_view text, size_t position, Closers& closers) {
  if (text[position] != '<' || position + 1 == text.size()) return 0;
  const char next = text[position + 1];
  if (next != '/' && !IsAsciiLetter(next) && !IsDigit(next)) return 0;
  const size_t close = closers.angle.From(position);
  return close == std::string_view::npos ? 0 : close - position + 1;
}

// Length of "{\…}" (a SubRip override) or "{x:…}" (a MicroDVD style) at `position`.
size_t BraceTagLength(std::string_view text, size_t position, Closers& closers) {
  if (text[position] != '{' || position + 2 >= text.size()) return 0;
  const bool override = text[position + 1] == '\\';
  const bool style = IsAsciiLetter(text[position + 1]) && text[position + 2] == ':';
  if (!override && !style) return 0;
  const size_t close = closers.brace.From(position);
  return close == std::string_view::npos ? 0 : close - position + 1;
}

size_t AnyTagLength(std::string_view text, size_t position, Closers& closers) {
  const size_t angle = AngleTagLength(text, position, closers);
  return angle != 0 ? angle : BraceTagLength(text, position, closers);
}

bool IsControl(char c) {
  return static_cast<uint8_t>(c) < 32 || c == 127;
}

// Every byte looked at, without a branch, which the compiler does many bytes at a time.
// 0xC2 is looked for as the lead of a C1 control.
bool HasControl(std::string_view text) {
  unsigned found = 0;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    found |= static_cast<unsigned>(byte < 32) | static_cast<unsigned>(byte == 127) |
             static_cast<unsigned>(byte == 0xC2);
  }
  return found != 0;
}

// Appends `text`, which may hold some, to `out` without its control characters, C0 and C1.
void AppendWithoutControls(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (BeginsWithC1Control(text.substr(i))) {
      ++i;
      continue;
    }
    if (!IsControl(text[i])) out += text[i];
  }
}

// Appends `text` to `out` without its control characters: most text has none, and is copied.
void AppendVisible(std::string_view text, std::string& out) {
  if (HasControl(text))
    AppendWithoutControls(text, out);
  else
    out.append(text);
}

bool MayBeginMarkup(char c) {
  return c == '<' || c == '{' || c == '&';
}

// The first character at or after `from` that may begin markup, or the line's size.
size_t NextMarkupFrom(std::string_view line, size_t from) {
  return FirstMarkedByte(
      line, from,
      [](uint64_t word) {
        return BytesEqualTo(word, '<') | BytesEqualTo(word, '{') | BytesEqualTo(word, '&');
      },
      MayBeginMarkup);
}

// Appends the text from `line[from]` up to the next character that may begin markup, without
// its control characters; where that run ends.
size_t AppendRun(std::string_view line, size_t from, std::string& out) {
  const size_t end = NextMarkupFrom(line, from + 1);
  AppendVisible(line.substr(from, end - from), out);
  return end;
}

struct NamedEntity {
  std::string_view name;
  std::string_view text;
};

constexpr NamedEntity namedEntities[] = {{"amp", "&"},  {"lt", "<"},   {"gt", ">"}, {"quot", "\""},
                                         {"apos", "'"}, {"nbsp", " "}, {"lrm", ""}, {"rlm", ""}};

// The code of "&#n;" or "&#xh;" (`name` without "&" and ";"); false when it is not one.
bool NumericEntity(std::string_view name, char32_t& code) {
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 7) return false;
  uint32_t value = 0;
  for (const char c : digits) {
    const int digit = IsDigit(c)                    ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
    if (digit < 0) return false;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  code = value;
  return true;
}

// The length of the entity at the front of `text`, its text appended to `out`; 0 when none.
size_t DecodeEntity(std::string_view text, std::string& out) {
  const size_t semicolon = text.substr(0, 11).find(';');
  if (semicolon == std::string_view::npos) return 0;
  const std::string_view name = text.substr(1, semicolon - 1);
  for (const NamedEntity& entity : namedEntities) {
    if (name != entity.name) continue;
    out += entity.text;
    return semicolon + 1;
  }
  char32_t code = 0;
  if (!NumericEntity(name, code)) return 0;
  // Control characters are dropped, written as entities or not; what names no character
  // stands as U+FFFD.
  const bool control = code < 32 || (code >= 127 && code < 160);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
  if (surrogate || noncharacter || code > 0x10FFFF) code = 0xFFFD;
  if (!control) AppendUtf8(out, code);
  return semicolon + 1;
}

enum class Styling { subRip, webVtt, microDvd };

// Appends `line` to `out` without its tags (and, for WebVTT, with ruby text dropped and
// entities decoded).
void AppendUntagged(std::string_view line, Styling styling, std::string& out) {
  Closers closers(line);
  size_t rubyEnd = std::string_view::npos;  // of the last "</rt>" searched for
  bool rubySearched = false;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (styling == Styling::webVtt && c == '<' && line.substr(i, 4) == "<rt>") {
      if (!rubySearched || (rubyEnd != std::string_view::npos && rubyEnd < i)) {
        rubyEnd = line.find("</rt>", i);
        rubySearched = true;
      }
      i = rubyEnd == std::string_view::npos ? line.size() : rubyEnd + 5;
      continue;
    }
    size_t length = 0;
    if (c == '<' && styling != Styling::microDvd) length = AngleTagLength(line, i, closers);
    if (c == '{' && styling != Styling::webVtt) length = BraceTagLength(line, i, closers);
    if (c == '&' && styling == Styling::webVtt) {
      const size_t entity = DecodeEntity(line.substr(i), out);
      i += entity > 0 ? entity : 1;
      if (entity == 0) out += '&';
      continue;
    }
    if (length > 0) {
      i += length;
      continue;
    }
    // Up to the next character that may begin markup, at once.
    i = AppendRun(line, i, out);
  }
}

// Adds one source line's plain text to `plain`, ended by "\n", unless nothing is left of it.
void AddLine(std::string_view line, Styling styling, std::string& plain) {
  const size_t start = plain.size();
  line = Trimmed(line);
  if (NextMarkupFrom(line, 0) == line.size())
    AppendVisible(line, plain);
  else
    AppendUntagged(line, styling, plain);
  // What the tags and control characters leave may begin or end with blanks, or be all blanks.
  const std::string_view added = std::string_view(plain).substr(start);
  const std::string_view kept = Trimmed(added);
  const size_t front = static_cast<size_t>(kept.data() - added.data());
  plain.resize(start + front + kept.size());
  plain.erase(start, front);
  if (styling == Styling::microDvd && plain.size() > start && plain[start] == '/') {
    plain.erase(start, 1);
    const std::string_view added = std::string_view(plain).substr(start);
    plain.erase(start, static_cast<size_t>(Trimmed(added).data() - added.data()));
  }
  if (plain.size() == start) return;
  plain += '\n';
}

}  // namespace

void PlainLines(std::string_view block, SubtitleFormat format, std::string& plain) {
  plain.clear();
  if (format == SubtitleFormat::microDvd) {
    for (size_t bar = block.find('|'); bar != std::string_view::npos; bar = block.find('|')) {
      AddLine(block.substr(0, bar), Styling::microDvd, plain);
      block.remove_prefix(bar + 1);
    }
    return AddLine(block, Styling::microDvd, plain);
  }
  const Styling styling = format == SubtitleFormat::webVtt ? Styling::webVtt : Styling::subRip;
  LineCursor lines(block);
  std::string_view line;
  while (lines.Next(line)) AddLine(line, styling, plain);
}

StyleMark FindStyleMark(std::string_view text) {
  const std::string_view firstLine = text.substr(0, text.find('|'));
  if (Trimmed(firstLine).starts_with('/')) return {text.find('/'), 1};
  Closers closers(text);
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t length = AnyTagLength(text, i, closers);
    if (length != 0) return {i, length};
  }
  return {std::string_view::npos, 0};
}
