/*
 * Splits one command string into words in a single pass, copying the kept bytes to storage and
 * recording a view for each word. Quotes may open and close inside a word, so a"b c"d gives the
 * one word ab cd.
 */
#include "platform/common/command_line.h"

namespace {

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

}  // namespace

size_t SplitCommandLine(std::string_view commandLine, char* storage,
                        std::span<std::string_view> words) {
  size_t count = 0;
  size_t in = 0;
  size_t out = 0;
  char openQuote = 0;  // the quote of the stretch we are in, 0 outside
  const size_t length = commandLine.size();
  while (count < words.size()) {
    while (in < length && IsSeparator(commandLine[in])) ++in;
    if (in == length) break;
    const size_t wordStart = out;
    while (in < length && (openQuote != 0 || !IsSeparator(commandLine[in]))) {
      const char c = commandLine[in];
      // Inside a stretch the other kind of quote is ordinary text: "it's" gives it's.
      if (IsQuote(c) && (openQuote == 0 || openQuote == c)) {
        // A doubled quote is skipped with the state unchanged, so "" standing alone still yields
        // an empty word.
        const bool doubled = in + 1 < length && commandLine[in + 1] == c;
        if (!doubled) openQuote = openQuote == 0 ? c : 0;
        in += doubled ? 2 : 1;
        continue;
      }
      storage[out++] = c;
      ++in;
    }
    words[count++] = std::string_view(storage + wordStart, out - wordStart);
  }
  return count;
}
