#include "platform/common/command_line.h"

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}

// Reads command-line bytes into the words' storage.
struct Splitter {
  std::string_view line;
  char* storage;
  size_t in = 0;
  size_t out = 0;

  bool AtEnd() const { return in == line.size(); }
  bool At(char c) const { return !AtEnd() && line[in] == c; }
  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(line[in])) ++in;
  }
  void Put(char c) { storage[out++] = c; }

  // The program's own name, which takes neither escapes nor quotes in its middle.
  void ProgramName() {
    if (At('"')) {
      ++in;
      while (!AtEnd() && line[in] != '"') Put(line[in++]);
      if (!AtEnd()) ++in;
      return;
    }
    while (!AtEnd() && !IsSeparator(line[in])) Put(line[in++]);
  }

  // A run of backslashes, halved before a double quote, which an odd one escapes; kept as it
  // stands anywhere else.
  void Backslashes() {
    size_t count = 0;
    while (At('\\')) ++count, ++in;
    if (!At('"')) {
      for (; count > 0; --count) Put('\\');
      return;
    }
    for (size_t half = count / 2; half > 0; --half) Put('\\');
    if (count % 2 == 0) return;
    Put('"');
    ++in;
  }

  // A double quote opens or closes a stretch; inside one, two in a row are a double quote of
  // the word, and close it.
  void Quote(bool& inStretch) {
    ++in;
    if (inStretch && At('"')) {
      Put('"');
      ++in;
      inStretch = false;
      return;
    }
    inStretch = !inStretch;
  }

  void Argument() {
    bool inStretch = false;
    while (!AtEnd() && (inStretch || !IsSeparator(line[in]))) {
      if (line[in] == '\\')
        Backslashes();
      else if (line[in] == '"')
        Quote(inStretch);
      else
        Put(line[in++]);
    }
  }
};

}  // namespace

size_t SplitCommandLine(std::string_view commandLine, char* storage,
                        std::span<std::string_view> words) {
  if (commandLine.empty() || words.empty()) return 0;
  Splitter splitter{commandLine, storage};
  splitter.ProgramName();
  words[0] = std::string_view(storage, splitter.out);
  size_t count = 1;
  for (; count < words.size(); ++count) {
    splitter.SkipSeparators();
    if (splitter.AtEnd()) break;
    const size_t wordStart = splitter.out;
    splitter.Argument();
    words[count] = std::string_view(storage + wordStart, splitter.out - wordStart);
  }
  return count;
}
