// Arbitrary bytes as a command line for SplitCommandLine. The first byte is the number of
// word slots (0 to 255), the rest the command line. Storage and slots are exactly as large as
// promised, so that the sanitizer sees any write past them. For every input:
//   - at most as many words as slots, each inside the storage, in order, not overlapping;
//   - no word exactly when the line is empty (given a slot);
//   - a line without double quotes splits like a plain split at blanks and tabs, after a program
//     name that ends at the first of them;
//   - every word quoted as Windows programs quote an argument, and joined by blanks, splits into
//     the same words.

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
  return c == ' ' || c == '\t';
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
  if (commandLine.empty() || slots == 0) return words;
  size_t at = 0;
  while (at < commandLine.size() && !IsSeparator(commandLine[at])) ++at;
  words.emplace_back(commandLine.substr(0, at));
  while (words.size() < slots) {
    while (at < commandLine.size() && IsSeparator(commandLine[at])) ++at;
    if (at == commandLine.size()) break;
    const size_t start = at;
    while (at < commandLine.size() && !IsSeparator(commandLine[at])) ++at;
    words.emplace_back(commandLine.substr(start, at - start));
  }
  return words;
}

// The program's name between double quotes, unless it holds one, which only a name without
// blanks can; each other word between double quotes, with the backslashes before a double quote
// or the closing one doubled and each double quote of its own escaped.
std::string Quoted(const std::vector<std::string>& words) {
  std::string commandLine;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (i == 0) {
      commandLine += word.find('"') == std::string::npos ? '"' + word + '"' : word;
      continue;
    }
    commandLine += " \"";
    size_t backslashes = 0;
    for (const char c : word) {
      if (c == '"') commandLine.append(backslashes + 1, '\\');
      backslashes = c == '\\' ? backslashes + 1 : 0;
      commandLine += c;
    }
    commandLine.append(backslashes, '\\');
    commandLine += '"';
  }
  return commandLine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t slots = data[0];
  const std::string_view commandLine(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<std::string> words = Split(commandLine, slots);
  if (slots > 0) Require(words.empty() == commandLine.empty(), "a word exactly where a byte is");
  if (commandLine.find('"') == std::string_view::npos)
    Require(words == PlainSplit(commandLine, slots), "without double quotes, a plain split");
  Require(Split(Quoted(words), slots) == words, "quoted words split back into themselves");
  return 0;
}
