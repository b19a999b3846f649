/*
 * Checks how a command line is cut into words: blanks and control characters separate, either kind
 * of quote keeps them inside a word, and the quotes themselves are dropped. The table rows go
 * through Split, which turns the views that SplitCommandLine returns into strings to compare.
 */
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

// In the row k "a"" b" c, the doubled quote adds no character and leaves the stretch open, so the
// next blank still belongs to the word: "a b", then "c".
const SplitCase splitCases[] = {
    {"plain words", "kestrova film.sub 25", {"kestrova", "film.sub", "25"}},
    {"separator runs and ends", "  kestrova \t\x01 film.sub\r\n", {"kestrova", "film.sub"}},
    {"nothing", "", {}},
    {"separators only", " \t ", {}},
    {"double-quoted blank", "k \"my film.sub\" 25", {"k", "my film.sub", "25"}},
    {"single-quoted blank", "k 'my film.sub'", {"k", "my film.sub"}},
    {"stretch mid-word", "k my\" \"film.sub", {"k", "my film.sub"}},
    {"other quote inside", "k \"it's.sub\" 'say \"hi\"'", {"k", "it's.sub", "say \"hi\""}},
    {"unclosed runs to the end", "k \"my film.sub 25", {"k", "my film.sub 25"}},
    {"two quotes are an empty word", "k \"\" 25", {"k", "", "25"}},
    {"two single quotes are an empty word", "k '' 25", {"k", "", "25"}},
    {"doubled quote inside a stretch", "k \"a\"\"b\"", {"k", "ab"}},
    {"doubled quote leaves stretch open", "k \"a\"\" b\" c", {"k", "a b", "c"}},
    {"doubled other quote inside is text", "k 'a\"\"b'", {"k", "a\"\"b"}},
    {"doubled quote mid-word outside", "k ab\"\"cd", {"k", "abcd"}},
    {"backslash is ordinary", "k C:\\films\\\"x y\"", {"k", "C:\\films\\x y"}},
};

class CommandLineWords : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineWords, FollowTheQuotingRules) {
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
