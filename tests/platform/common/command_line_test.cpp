#include "platform/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/row_name.h"

namespace {

// The storage is as long as the command line, which suffices because words lose quotes and
// separators but gain nothing. The words are copied out before the storage goes away.
std::vector<std::string> Split(std::string_view commandLine) {
  std::string storage(commandLine.size(), '\0');
  std::string_view words[16];
  const size_t count = SplitCommandLine(commandLine, storage.data(), words);
  return std::vector<std::string>(words, words + count);
}

struct SplitCase {
  const char* name;
  const char* commandLine;
  std::vector<std::string> words;
};

// Command lines as Explorer, cmd and PowerShell pass them, and the rules' corners.
const SplitCase splitCases[] = {
    {"plain words", "kestrova film.sub 25", {"kestrova", "film.sub", "25"}},
    {"blank and tab runs and ends", "kestrova \t film.sub\t ", {"kestrova", "film.sub"}},
    {"other control characters are letters", "k a\rb\x01 c\n", {"k", "a\rb\x01", "c\n"}},
    {"nothing", "", {}},
    {"leading blank gives an empty program name", "  film.sub", {"", "film.sub"}},
    {"blanks only", " \t ", {""}},
    {"Explorer drop of a name with an apostrophe",
     "\"C:\\Kestrova\\kestrova.exe\" C:\\Films\\Schindler's_List.sub",
     {"C:\\Kestrova\\kestrova.exe", "C:\\Films\\Schindler's_List.sub"}},
    {"apostrophes are letters", "k 'my film.sub'", {"k", "'my", "film.sub'"}},
    {"quoted program name keeps its blanks",
     "\"C:\\Program Files\\k.exe\" a",
     {"C:\\Program Files\\k.exe", "a"}},
    {"quoted program name ends at its quote", "\"C:\\k.exe\"x y", {"C:\\k.exe", "x", "y"}},
    {"program name takes no escapes", "C:\\a\\\"b c", {"C:\\a\\\"b", "c"}},
    {"unclosed program name runs to the end", "\"C:\\a b", {"C:\\a b"}},
    {"double-quoted blank", "k \"my film.sub\" 25", {"k", "my film.sub", "25"}},
    {"stretch mid-word", "k my\" \"film.sub", {"k", "my film.sub"}},
    {"unclosed stretch runs to the end", "k \"my film.sub 25", {"k", "my film.sub 25"}},
    {"two quotes are an empty word", "k \"\" 25", {"k", "", "25"}},
    {"two quotes inside a stretch are one and close it", "k \"a\"\"b c\"", {"k", "a\"b", "c"}},
    {"three quotes outside are one", "k a\"\"\"b", {"k", "a\"b"}},
    {"backslashes before a letter stay", "k C:\\films\\x\\\\y", {"k", "C:\\films\\x\\\\y"}},
    {"trailing backslash of a quoted folder",
     "k \"C:\\My Films\\\\\" 25",
     {"k", "C:\\My Films\\", "25"}},
    {"a lone backslash before the closing quote escapes it",
     "k \"C:\\My Films\\\" 25",
     {"k", "C:\\My Films\" 25"}},
    {"odd backslashes escape a quote", "k a\\\\\\\"b", {"k", "a\\\"b"}},
    {"escaped quote inside a stretch", "k \"say \\\"hi\\\"\"", {"k", "say \"hi\""}},
    {"cmd and PowerShell leave & ^ % alone inside quotes",
     "k \"a&b ^c %d%.sub\"",
     {"k", "a&b ^c %d%.sub"}},
    {"UTF-8 letters pass whole",
     "k \"Titulky Ve\xC4\x8D"
     "er \xE6\x97\xA5\xE6\x9C\xAC\\\xC3\xBC.sub\"",
     {"k",
      "Titulky Ve\xC4\x8D"
      "er \xE6\x97\xA5\xE6\x9C\xAC\\\xC3\xBC.sub"}},
};

class CommandLineWords : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineWords, FollowWindowsRules) {
  EXPECT_EQ(Split(GetParam().commandLine), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(, CommandLineWords, testing::ValuesIn(splitCases), RowName());

TEST(SplitCommandLine, StopsWhenTheWordsAreFull) {
  std::string storage(16, '\0');
  std::string_view words[2];
  // The array's size is the limit: "c" and "d" are dropped, and the count is 2, not 4.
  EXPECT_EQ(SplitCommandLine("a b c d", storage.data(), words), 2u);
  EXPECT_EQ(words[1], "b");
}

}  // namespace
