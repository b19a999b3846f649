#include "prep/cue_text.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

#include "prep/source_text.h"

namespace {

// ASCII only, as the "C" locale the tool runs in has it.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the tag at `position`: "<" with "/" or a letter or digit after it, up to ">".
// 0 where none starts, so a "<" in plain text stays.
size_t AngleTagLength(std::string_view text, size_t position) {
  if (text[position] != '<' || position + 1 == text.size()) return 0;
  const char next = text[position + 1];
  if (next != '/' && !IsLetter(next) && !IsDigit(next)) return 0;
  const size_t close = text.find('>', position);
  return close == std::string_view::npos ? 0 : close - position + 1;
}

// Length of "{\…}" (a SubRip override) or "{x:…}" (a MicroDVD style) at `position`.
size_t BraceTagLength(std::string_view text, size_t position) {
  if (text[position] != '{' || position + 2 >= text.size()) return 0;
  const bool override = text[position + 1] == '\\';
  const bool style = IsLetter(text[position + 1]) && text[position + 2] == ':';
  if (!override && !style) return 0;
  const size_t close = text.find('}', position);
  return close == std::string_view::npos ? 0 : close - position + 1;
}

// Ruby text: everything from "<rt>" to "</rt>" is the reading aid, not the line.
std::string WithoutRubyText(std::string_view line) {
  std::string kept;
  size_t from = 0;
  for (size_t open = line.find("<rt>"); open != std::string_view::npos;
       open = line.find("<rt>", from)) {
    kept += line.substr(from, open - from);
    const size_t close = line.find("</rt>", open);
    from = close == std::string_view::npos ? line.size() : close + 5;
  }
  kept += line.substr(from);
  return kept;
}

// `line` without the tags that `tagLength` finds, in `kept`; they all begin with "<" or "{".
template <typename TagLength>
void KeepUntagged(std::string_view line, TagLength tagLength, std::string& kept) {
  kept.clear();
  size_t from = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '<' && line[i] != '{') continue;
    const size_t length = tagLength(line, i);
    if (length == 0) continue;
    kept.append(line.substr(from, i - from));
    from = i + length;
    i = from - 1;
  }
  kept.append(line.substr(from));
}

size_t AnyTagLength(std::string_view text, size_t position) {
  const size_t angle = AngleTagLength(text, position);
  return angle != 0 ? angle : BraceTagLength(text, position);
}

struct NamedEntity {
  std::string_view name;
  std::string_view text;
};

constexpr NamedEntity namedEntities[] = {{"amp", "&"},  {"lt", "<"},   {"gt", ">"}, {"quot", "\""},
                                         {"apos", "'"}, {"nbsp", " "}, {"lrm", ""}, {"rlm", ""}};

// The text of "&name;" or "&#n;" / "&#xh;" at the front of `text`, with its length; false when
// it is not one.
bool DecodeEntity(std::string_view text, std::string& decoded, size_t& length) {
  const size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos || semicolon > 10) return false;
  const std::string_view name = text.substr(1, semicolon - 1);
  length = semicolon + 1;
  for (const NamedEntity& entity : namedEntities) {
    if (name == entity.name) {
      decoded = entity.text;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string digits(name.substr(hex ? 2 : 1));
  if (digits.empty() || digits.size() > 6 ||
      digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
    return false;
  decoded.clear();
  AppendUtf8(decoded, static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
  return true;
}

std::string WithEntitiesDecoded(std::string_view line) {
  std::string decoded;
  for (size_t i = 0; i < line.size();) {
    std::string entity;
    size_t length = 0;
    if (line[i] == '&' && DecodeEntity(line.substr(i), entity, length)) {
      decoded += entity;
      i += length;
    } else {
      decoded += line[i++];
    }
  }
  return decoded;
}

}  // namespace

std::string_view PlainSubRipLine(std::string_view line, std::string& scratch) {
  if (line.find('<') == std::string_view::npos && line.find('{') == std::string_view::npos)
    return Trimmed(line);
  KeepUntagged(line, AnyTagLength, scratch);
  return Trimmed(scratch);
}

std::string_view PlainWebVttLine(std::string_view line, std::string& scratch) {
  if (line.find('<') == std::string_view::npos && line.find('&') == std::string_view::npos)
    return Trimmed(line);
  std::string untagged;
  KeepUntagged(WithoutRubyText(line), AngleTagLength, untagged);
  scratch = WithEntitiesDecoded(untagged);
  return Trimmed(scratch);
}

std::string_view PlainMicroDvdLine(std::string_view line, std::string& scratch) {
  std::string_view plain = line;
  if (line.find('{') != std::string_view::npos) {
    KeepUntagged(line, BraceTagLength, scratch);
    plain = scratch;
  }
  plain = Trimmed(plain);
  if (plain.starts_with('/')) plain.remove_prefix(1);
  return Trimmed(plain);
}

namespace {

bool IsControl(char c) {
  return static_cast<uint8_t>(c) < 32 || c == 127;
}

// Every byte looked at, without a branch, which the compiler does many bytes at a time.
bool HasControl(std::string_view line) {
  unsigned found = 0;
  for (const char c : line) {
    const auto byte = static_cast<uint8_t>(c);
    found |= static_cast<unsigned>(byte < 32) | static_cast<unsigned>(byte == 127);
  }
  return found != 0;
}

}  // namespace

void CueText::Add(std::string_view line) {
  std::string kept;
  if (HasControl(line)) {
    std::copy_if(line.begin(), line.end(), std::back_inserter(kept), std::not_fn(IsControl));
    line = kept;
  }
  line = Trimmed(line);
  if (line.empty()) return;
  if (lines > 0) texts += lines == 1 ? '|' : ' ';
  texts += line;
  ++lines;
}

StyleMark FindStyleMark(std::string_view text) {
  const std::string_view firstLine = text.substr(0, text.find('|'));
  if (Trimmed(firstLine).starts_with('/')) return {text.find('/'), 1};
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t length = AnyTagLength(text, i);
    if (length != 0) return {i, length};
  }
  return {std::string_view::npos, 0};
}
