// Arbitrary bytes as a command line for SplitCommandLine. The first byte is the number of
// word slots (0 to 255), the rest the command line. Storage and slots are exactly as large as
// promised, so that the sanitizer sees any write past them. For every input:
//   - at most as many words as slots, each inside the storage, in order, not overlapping;
//   - no word exactly when the line holds nothing but separators (given a slot);
//   - a line without quotes splits like a plain split at bytes 1 to 32;
//   - every word quoted one byte at a time and joined by blanks splits into the same words.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/command_line.h"

namespace {

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "SplitCommandLine broke its promise: %s\n", promise);
  std::abort();
}

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

std::vector<std::string> Split(std::string_view commandLine, size_t slots) {
  std::vector<char> storage(commandLine.size());
  std::vector<std::string_view> words(slots);
  const size_t count = SplitCommandLine(commandLine, storage.data(), words);
  Require(count <= slots, "no more words than slots");

  const char* const storageEnd = storage.data() + storage.size();
  const char* previousEnd = storage.data();
  for (size_t i = 0; i < count; ++i) {
    const char* const begin = words[i].data();
    Require(begin >= previousEnd && begin + words[i].size() <= storageEnd,
            "words lie inside the storage, in order, without overlapping");
    previousEnd = begin + words[i].size();
  }
  return std::vector<std::string>(words.begin(), words.begin() + count);
}

std::vector<std::string> PlainSplit(std::string_view commandLine, size_t slots) {
  std::vector<std::string> words;
  size_t at = 0;
  while (words.size() < slots) {
    while (at < commandLine.size() && IsSeparator(commandLine[at])) ++at;
    if (at == commandLine.size()) break;
    const size_t start = at;
    while (at < commandLine.size() && !IsSeparator(commandLine[at])) ++at;
    words.emplace_back(commandLine.substr(start, at - start));
  }
  return words;
}

// Each byte in its own stretch: a double quote between single quotes, any other byte between
// double quotes; an empty word as two double quotes.
std::string Quoted(const std::vector<std::string>& words) {
  std::string commandLine;
  for (const std::string& word : words) {
    if (!commandLine.empty()) commandLine += ' ';
    if (word.empty()) commandLine += "\"\"";
    for (const char c : word) {
      const char quote = c == '"' ? '\'' : '"';
      commandLine += {quote, c, quote};
    }
  }
  return commandLine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t slots = data[0];
  const std::string_view commandLine(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<std::string> words = Split(commandLine, slots);
  const bool onlySeparators =
      std::all_of(commandLine.begin(), commandLine.end(), [](char c) { return IsSeparator(c); });
  if (slots > 0)
    Require(words.empty() == onlySeparators, "a word exactly where a non-separator is");
  if (commandLine.find_first_of("\"'") == std::string_view::npos)
    Require(words == PlainSplit(commandLine, slots), "without quotes, a plain split");
  Require(Split(Quoted(words), slots) == words, "quoted words split back into themselves");
  return 0;
}
