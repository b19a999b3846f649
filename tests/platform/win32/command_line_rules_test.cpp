// The command line is split as Windows itself splits it: every line of up to seven of the
// characters the rules turn on, and a few that Explorer, cmd and PowerShell pass, split alike
// by SplitCommandLine and by CommandLineToArgvW.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/common/command_line.h"

namespace {

using Words = std::vector<std::string>;

Words OursOf(const std::string& line) {
  std::string storage(line.size(), '\0');
  std::vector<std::string_view> words(line.size() + 1);
  const size_t count = SplitCommandLine(line, storage.data(), words);
  return Words(words.begin(), words.begin() + static_cast<ptrdiff_t>(count));
}

std::string Narrow(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();
  return text;
}

Words WindowsOf(const std::string& line) {
  std::wstring wide(line.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, line.data(),
                                                      static_cast<int>(line.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  int count = 0;
  wchar_t** words = CommandLineToArgvW(wide.c_str(), &count);
  Words result;
  for (int i = 0; i < count; ++i) result.push_back(Narrow(words[i]));
  LocalFree(words);
  return result;
}

TEST(CommandLineRules, AreWindowsOwnOnEveryShortLine) {
  // An empty line is left out: Windows gives it the program's path, which is not in the line.
  static constexpr char letters[] = {'a', ' ', '\t', '"', '\\', '\''};
  std::vector<size_t> digits;
  size_t mismatches = 0;
  while (digits.size() <= 7 && mismatches < 10) {
    std::string line;
    for (const size_t digit : digits) line += letters[digit];
    if (!line.empty()) {
      const Words ours = OursOf(line);
      const Words windows = WindowsOf(line);
      if (ours != windows) {
        ++mismatches;
        ADD_FAILURE() << "the line [" << line << "] splits differently";
      }
    }
    size_t at = 0;
    while (at < digits.size() && ++digits[at] == std::size(letters)) digits[at++] = 0;
    if (at == digits.size()) digits.push_back(0);
  }
}

TEST(CommandLineRules, AreWindowsOwnOnWhatShellsPass) {
  const char* const lines[] = {
      "\"C:\\Titulky Ve\xC4\x8D"
      "er \xE6\x97\xA5\xE6\x9C\xAC \xC3\xBC\\kestrova.exe\" "
      "C:\\Films\\Schindler's_List.sub",
      "kestrova-prep.exe check \"C:\\My Films\\\\\" \"a&b ^c %d%.sub\"",
      "\"C:\\k.exe\" \"C:\\My Films\\\" 25",
  };
  for (const char* line : lines) EXPECT_EQ(OursOf(line), WindowsOf(line)) << line;
}

}  // namespace
