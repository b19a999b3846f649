#include "platform/process.h"

#include <windows.h>

#include <cstring>

#include "platform/common/command_line.h"

namespace {

// Windows hands a program its command line as one string of at most 32767 characters, which
// holds at most half as many words.
constexpr size_t commandLineCapacity = 32768;
char wordBytes[commandLineCapacity];
std::string_view words[commandLineCapacity / 2];
size_t wordCount = 0;

}  // namespace

// The words that the C runtime split from the command line follow other rules; the program
// splits the one string itself, as GetCommandLineA gives it.
void KeepCommandLine(int, char**) {
  const char* commandLine = GetCommandLineA();
  const size_t length = strnlen(commandLine, commandLineCapacity);
  wordCount = SplitCommandLine({commandLine, length}, wordBytes, words);
}

uint16_t ArgumentCount() {
  return wordCount > 1 ? static_cast<uint16_t>(wordCount - 1) : 0;
}

std::string_view Argument(uint16_t index) {
  return index < wordCount ? words[index] : std::string_view();
}
