#include "platform/reader_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/row_name.h"

namespace {

struct CommandCase {
  const char* name;
  const char* file;
  const char* command;  // empty: the name cannot be typed
};

const CommandCase commandCases[] = {
    {"plain name as it stands", "film-2.sub", "kestrova film-2.sub 25"},
    {"folder as it stands", "/films/old,1/film.sub", "kestrova /films/old,1/film.sub 25"},
    {"blank quoted", "evening show.sub", "kestrova 'evening show.sub' 25"},
    {"apostrophe closes and escapes", "Schindler's List.sub",
     "kestrova 'Schindler'\\''s List.sub' 25"},
    {"shell marks quoted", "a$b`c\"d&e;f*g.sub", "kestrova 'a$b`c\"d&e;f*g.sub' 25"},
    {"tilde at the start quoted", "~film.sub", "kestrova '~film.sub' 25"},
    {"letters beyond ASCII quoted", "k\xC5\xAF\xC5\x88.sub", "kestrova 'k\xC5\xAF\xC5\x88.sub' 25"},
    {"escape sequence cannot be typed", "o\x1b[31m.sub", ""},
    {"line feed cannot be typed", "a\nb.sub", ""},
    {"delete cannot be typed", "a\x7f.sub", ""},
    {"C1 control cannot be typed",
     "a\xC2\x9B"
     "31m.sub",
     ""},
    {"right-to-left override cannot be typed",
     "a\xE2\x80\xAE"
     "bus.sub",
     ""},
    {"bytes that are not UTF-8 cannot be typed",
     "ve\xE8"
     "er.sub",
     ""},
};

// The words a shell makes of `command`, each ended by a NUL: the reader's name replaced by a
// printf of them.
std::string ShellWords(const std::string& command) {
  const std::string printed = "printf '%s\\0'" + command.substr(command.find(' '));
  FILE* shell = popen(printed.c_str(), "r");
  std::string words;
  for (int c = std::fgetc(shell); c != EOF; c = std::fgetc(shell)) words += static_cast<char>(c);
  pclose(shell);
  return words;
}

class ReaderCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(ReaderCommands, PasteBackIntoTheShell) {
  const std::string command = ReaderCommandLine(GetParam().file, 25);
  EXPECT_EQ(command, GetParam().command);
  if (!command.empty()) {
    EXPECT_EQ(ShellWords(command), std::string(GetParam().file) + '\0' + "25" + '\0');
  }
}

INSTANTIATE_TEST_SUITE_P(, ReaderCommands, testing::ValuesIn(commandCases), RowName());

}  // namespace
