#include "platform/process.h"

#include <windows.h>

#include <cwchar>

#include "platform/common/command_line.h"
#include "platform/win32/console.h"
#include "platform/win32/utf16.h"

namespace {

// Windows hands a program its command line as one UTF-16 string of at most 32767 units; each
// unit takes at most three bytes of UTF-8, and the line holds at most half as many words.
constexpr size_t commandLineUnits = 32768;
constexpr size_t commandLineBytes = 3 * commandLineUnits;
char commandLine[commandLineBytes];
char wordBytes[commandLineBytes];
std::string_view words[commandLineUnits / 2];
size_t wordCount = 0;

}  // namespace

// The words that the C runtime split from the command line follow other rules, and in the ANSI
// code page; the program splits the one string itself, as UTF-8, so that a name in any script
// reaches the file calls whole.
void KeepCommandLine(int, char**) {
  const wchar_t* wide = GetCommandLineW();
  const size_t length =
      ToUtf8(wide, wcsnlen(wide, commandLineUnits), commandLine, commandLineBytes);
  wordCount = SplitCommandLine({commandLine, length}, wordBytes, words);
  PrepareStandardOutput();
}

uint16_t ArgumentCount() {
  return wordCount > 1 ? static_cast<uint16_t>(wordCount - 1) : 0;
}

std::string_view Argument(uint16_t index) {
  return index < wordCount ? words[index] : std::string_view();
}

void WriteOutput(std::string_view text) {
  WriteToStandardHandle(STD_OUTPUT_HANDLE, text);
}
