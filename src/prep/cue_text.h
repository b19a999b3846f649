#pragma once
// A cue's text lines as the reader shows them: styling removed, two display lines at most.

#include <string>
#include <string_view>

// `text` without the blanks and tabs at either end.
inline std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A line without its styling, trimmed: the line itself where it has none, else built in
// `scratch`.
// SubRip: <i>, <b>, <u>, <font …> and other tags, and {\an8}-style overrides removed.
std::string_view PlainSubRipLine(std::string_view line, std::string& scratch);
// WebVTT: voice, class, ruby and timestamp tags removed (ruby text with them), entities decoded.
std::string_view PlainWebVttLine(std::string_view line, std::string& scratch);
// MicroDVD: {y:…}, {c:…}, {f:…}, {s:…}, {P:…} and the like removed, and a leading "/".
std::string_view PlainMicroDvdLine(std::string_view line, std::string& scratch);

// A cue's text, built line by line at the end of `texts`: the first two lines that hold text
// joined by "|", further ones appended to the second with a blank; control characters dropped.
struct CueText {
  std::string& texts;
  size_t start = texts.size();
  int lines = 0;
  void Add(std::string_view line);
  size_t Size() const { return texts.size() - start; }
};

// The first styling mark in a loaded entry's text that the reader would show as text:
// "{y:i}", "<i>", "{\an8}" or a leading "/"; npos when none.
struct StyleMark {
  size_t position;
  size_t length;
};
StyleMark FindStyleMark(std::string_view text);
