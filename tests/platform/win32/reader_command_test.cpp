#include "platform/reader_command.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/row_name.h"

namespace {

// kestrova.exe beside this test program, whose folder in the build holds no blank.
std::string ReaderBesideUs() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\') + 1) + "kestrova.exe";
}

struct CommandCase {
  const char* name;
  const char* file;
  const char* quoted;  // the file as the command holds it; empty: the name cannot be typed
};

const CommandCase commandCases[] = {
    {"plain name", "film.sub", "\"film.sub\""},
    {"blanks, apostrophe, & and ^ inside double quotes", "C:\\My Films\\Tom & Jerry's ^1.sub",
     "\"C:\\My Films\\Tom & Jerry's ^1.sub\""},
    {"letters beyond ASCII",
     "C:\\Titulky Ve\xC4\x8D"
     "er\\k\xC5\xAF\xC5\x88.sub",
     "\"C:\\Titulky Ve\xC4\x8D"
     "er\\k\xC5\xAF\xC5\x88.sub\""},
    {"percent, which cmd expands", "50%off%.sub", ""},
    {"dollar, which PowerShell expands", "$5.sub", ""},
    {"backtick, PowerShell's escape", "a`b.sub", ""},
    {"typographic quote, a quote to PowerShell",
     "\xE2\x80\x9C"
     "film\xE2\x80\x9D.sub",
     ""},
    {"escape sequence", "o\x1b[31m.sub", ""},
};

class ReaderCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(ReaderCommands, RunInCmdAndPowerShellAlike) {
  const std::string quoted = GetParam().quoted;
  const std::string expected = quoted.empty() ? "" : ReaderBesideUs() + " " + quoted + " 24";
  EXPECT_EQ(ReaderCommandLine(GetParam().file, 24), expected);
}

INSTANTIATE_TEST_SUITE_P(, ReaderCommands, testing::ValuesIn(commandCases), RowName());

}  // namespace
