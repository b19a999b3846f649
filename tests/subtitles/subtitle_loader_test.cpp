#include "subtitles/subtitle_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "support/fake_platform.h"
#include "support/row_name.h"

namespace {

// A copy of a table slot that owns its text, so it can be compared and kept whatever happens to
// the table afterwards.
struct Entry {
  int32_t startFrame;
  int32_t endFrame;
  std::string text;
  bool operator==(const Entry&) const = default;
};

// GoogleTest finds this operator by the type's namespace and uses it to print entries when a
// comparison fails, here in the form they have in a subtitle file.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << "{" << entry.startFrame << "}{" << entry.endFrame << "}" << entry.text;
}

// What a load left behind: whether it refused the file, the entries, and the frame rate that
// argument 2 gives.
struct Outcome {
  bool refused;
  std::vector<Entry> entries;
  int32_t frameRate = 0;
};

std::vector<Entry> LoadedEntries() {
  std::vector<Entry> entries;
  // Only the first entryCount slots hold entries; the table behind them is left out.
  for (uint16_t i = 0; i < subtitleTable.entryCount; ++i) {
    const SubtitleEntry& slot = subtitleTable.slots[i];
    entries.push_back({slot.startFrame, slot.endFrame, std::string(EntryText(slot))});
  }
  return entries;
}

class Loading : public testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this first, because the reset would wipe out
  // files and arguments set before it.
  void SetUp() override {
    fake::Reset();
    subtitleTable = SubtitleTable{};
  }

  // Loads `bytes` as film.sub with the given arguments after the file name.
  Outcome Load(std::string_view bytes, size_t chunk = SIZE_MAX, ptrdiff_t readErrorAt = -1) {
    // A readErrorAt of -1 means no error, and SIZE_MAX hands the file out in one read. Small
    // chunks make lines and terminators straddle reads.
    fake::AddFile("film.sub", bytes, readErrorAt, chunk);
    fake::SetCommandLine({"kestrova", "film.sub"});
    return Run();
  }

  // For tests that set their own files and command line. It checks after each load, refused or
  // not, that the file was closed, so the tests need not do so. The frame rate is worked out from
  // the argument, apart from the load, so it is there even for a refused file.
  Outcome Run() {
    Outcome outcome;
    outcome.refused = LoadSubtitles() == LoadOutcome::refused;
    outcome.frameRate = FrameRateOf(ShortArgument(2));
    EXPECT_FALSE(fake::FileIsOpen()) << "the subtitle file was left open";
    outcome.entries = LoadedEntries();
    return outcome;
  }
};

// Each line with the first check it fails and where, or, for a line that passes, where its text
// begins and the entry it gives: what the reader accepts and what kestrova-prep explains.
struct LineCase {
  const char* line;
  LineFault fault;
  uint16_t column;
  std::optional<Entry> entry;  // for a line that passes
};

// Only the first two groups have a meaning, so later braces are text: "{1}{2}{3}" shows "{3}".
// Blanks may stand before a number but not after it. Start and end may be equal, and they are
// compared as signed numbers, so "{$FFFFFFFF}{0}x" passes as -1 and 0. "{1}{0}}25" is read as a
// start of 1 and an end of 0, and fails for that.
const LineCase lineCases[] = {
    {"{250}{300}Hello", LineFault::none, 11, Entry{250, 300, "Hello"}},
    {"{-5}{$FF}x", LineFault::none, 10, Entry{-5, 255, "x"}},
    {"{250}{300}Hello|world", LineFault::none, 11, Entry{250, 300, "Hello|world"}},
    {"{250}{250}x", LineFault::none, 11, Entry{250, 250, "x"}},
    {"{ 250}{300}x", LineFault::none, 12, Entry{250, 300, "x"}},
    {"{\t250}{300}x", LineFault::none, 12, Entry{250, 300, "x"}},
    {"{250}{\t300}x", LineFault::none, 12, Entry{250, 300, "x"}},
    {"{+5}{5}x", LineFault::none, 8, Entry{5, 5, "x"}},
    {"{-5}{5}x", LineFault::none, 8, Entry{-5, 5, "x"}},
    {"{-9}{-7}x", LineFault::none, 9, Entry{-9, -7, "x"}},
    {"{$FA}{0x12C}x", LineFault::none, 13, Entry{250, 300, "x"}},
    {"{%11}{&17}x", LineFault::none, 11, Entry{3, 15, "x"}},
    {"{$FFFFFFFF}{0}x", LineFault::none, 15, Entry{-1, 0, "x"}},
    {"{-2147483648}{2147483647}x", LineFault::none, 26, Entry{INT32_MIN, INT32_MAX, "x"}},
    {"{007}{0008}x", LineFault::none, 12, Entry{7, 8, "x"}},
    {"{1}{2}a}b{c", LineFault::none, 7, Entry{1, 2, "a}b{c"}},
    {"{1}{2} ", LineFault::none, 7, Entry{1, 2, " "}},
    {"{1}{2}  padded  ", LineFault::none, 7, Entry{1, 2, "  padded  "}},
    {"{1}{2}{3}", LineFault::none, 7, Entry{1, 2, "{3}"}},
    {"{1}{2}\x1a", LineFault::none, 7, Entry{1, 2, "\x1a"}},
    {"{1}{2}caf\xe9", LineFault::none, 7, Entry{1, 2, "caf\xe9"}},
    {"", LineFault::noStartGroup, 1, std::nullopt},
    {" {250}{300}x", LineFault::noStartGroup, 1, std::nullopt},
    {"\xEF\xBB\xBF{1}{2}x", LineFault::noStartGroup, 1, std::nullopt},
    {"Content-Type: text/plain", LineFault::noStartGroup, 1, std::nullopt},
    {"250}{300}x", LineFault::noStartGroup, 1, std::nullopt},
    {"{", LineFault::startGroupNotClosed, 1, std::nullopt},
    {"{250", LineFault::startGroupNotClosed, 1, std::nullopt},
    {"{250}", LineFault::nothingAfterStart, 5, std::nullopt},
    {"{}{300}x", LineFault::emptyStartGroup, 2, std::nullopt},
    {"{}", LineFault::emptyStartGroup, 2, std::nullopt},
    {"{DEFAULT}{}", LineFault::startNotANumber, 2, std::nullopt},
    {"{223d5}{300}x", LineFault::startNotANumber, 2, std::nullopt},
    {"{250 }{300}x", LineFault::startNotANumber, 2, std::nullopt},
    {"{1A}{2}x", LineFault::startNotANumber, 2, std::nullopt},
    {"{1.5}{2}x", LineFault::startNotANumber, 2, std::nullopt},
    {"{+ 5}{6}x", LineFault::startNotANumber, 2, std::nullopt},
    {"{250}x{300}y", LineFault::noEndGroup, 6, std::nullopt},
    {"{250} {300}x", LineFault::noEndGroup, 6, std::nullopt},
    {"{250}{300x", LineFault::endGroupNotClosed, 6, std::nullopt},
    {"{689}{705}", LineFault::emptyText, 10, std::nullopt},
    {"{250}{300}", LineFault::emptyText, 10, std::nullopt},
    {"{170}{}x", LineFault::emptyEndGroup, 7, std::nullopt},
    {"{170}{}", LineFault::emptyEndGroup, 7, std::nullopt},
    {"{250}{}x", LineFault::emptyEndGroup, 7, std::nullopt},
    {"{0}{2147483648}x", LineFault::endNotANumber, 5, std::nullopt},
    {"{4029}{3969}x", LineFault::startAfterEnd, 2, std::nullopt},
    {"{1}{0}}25", LineFault::startAfterEnd, 2, std::nullopt},
    {"{300}{250}x", LineFault::startAfterEnd, 2, std::nullopt},
};

class LineExamination : public testing::TestWithParam<LineCase> {};

TEST_P(LineExamination, NamesTheFirstFailedCheckOrGivesTheEntry) {
  const LineCase& row = GetParam();
  SubtitleEntry slot{};
  const LineCheck check = ExamineLine(row.line, slot);
  EXPECT_EQ(check.fault, row.fault);
  EXPECT_EQ(check.column, row.column);
  if (row.entry) {
    EXPECT_EQ((Entry{slot.startFrame, slot.endFrame, std::string(EntryText(slot))}), *row.entry);
  }
  // A second, fresh slot, so that nothing ExamineLine stored can help CheckLine.
  SubtitleEntry checked{};
  EXPECT_EQ(CheckLine(row.line, checked), row.fault == LineFault::none)
      << "the reader's pass or fail is the fault's absence";
}

INSTANTIATE_TEST_SUITE_P(, LineExamination, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return SpeltName(info.param.line);
                         });

TEST_F(Loading, CutsTextTo111Characters) {
  const std::string text(200, 't');
  SubtitleEntry slot{};
  // A text that is too long is no fault: the line passes and the text is cut.
  ASSERT_TRUE(CheckLine("{1}{2}" + text, slot));
  EXPECT_EQ(EntryText(slot), text.substr(0, 111));
}

struct FileCase {
  const char* name;
  std::string bytes;
  Outcome outcome;
};

// These two must stay above the table that copies them, since objects in one source file are
// initialised in the order they are written.
const Entry hello{250, 300, "Hello|world"};
const Entry second{400, 500, "Second"};

// LF, CR and CR LF each end one line, but LF CR ends two, and the empty line between them refuses
// the file. A terminator at the very end starts no further line. Byte 26 ends the file only as the
// first byte of a line and is text elsewhere. In "a\032b" it is written in octal because a
// hexadecimal escape would take the "b" as one more digit.
const FileCase fileCases[] = {
    {"LF", "{250}{300}Hello|world\n", {false, {hello}}},
    {"CR LF", "{250}{300}Hello|world\r\n", {false, {hello}}},
    {"lone CR", "{250}{300}Hello|world\r", {false, {hello}}},
    {"no terminator", "{250}{300}Hello|world", {false, {hello}}},
    {"mixed terminators",
     "{250}{300}Hello|world\r{400}{500}Second\r\n{250}{300}Hello|world\n{400}{500}Second",
     {false, {hello, second, hello, second}}},
    {"empty file", "", {false, {}}},
    {"only byte 26", "\x1a", {false, {}}},
    {"byte 26 ends the file", "{250}{300}Hello|world\n\x1a{bad\nworse", {false, {hello}}},
    {"byte 26 after CR LF", "{250}{300}Hello|world\r\n\x1a\r\n", {false, {hello}}},
    {"byte 26 inside a text", "{1}{2}a\032b\n", {false, {{1, 2, "a\032b"}}}},
    {"blank line between entries", "{250}{300}Hello|world\n\n{400}{500}Second\n", {true, {}}},
    {"two terminators at the end", "{250}{300}Hello|world\n\n", {true, {}}},
    {"LF then CR", "{250}{300}Hello|world\n\r", {true, {}}},
    {"CR then CR LF", "{250}{300}Hello|world\r\r\n", {true, {}}},
    {"byte-order mark", "\xEF\xBB\xBF{250}{300}Hello|world\n", {true, {}}},
    {"bad line after good ones", "{250}{300}Hello|world\n{400}{500}Second\nbad\n", {true, {}}},
};

// How FileRead hands the file out: whole, or in reads of `chunk` bytes.
std::string ChunkName(size_t chunk) {
  return chunk == SIZE_MAX ? "whole" : "in_" + std::to_string(chunk) + "_byte_reads";
}

class FileLines : public Loading,
                  public testing::WithParamInterface<std::tuple<FileCase, size_t>> {};

TEST_P(FileLines, EndWithEveryTerminator) {
  const auto& [row, chunk] = GetParam();
  const Outcome outcome = Load(row.bytes, chunk);
  // The rows leave the frame rate at 0 while a load gives 25, so the fields are compared one by
  // one. After a refusal the entries are not looked at.
  EXPECT_EQ(outcome.refused, row.outcome.refused);
  if (!outcome.refused) {
    EXPECT_EQ(outcome.entries, row.outcome.entries);
  }
}

std::string FileAndChunkName(const testing::TestParamInfo<FileLines::ParamType>& info) {
  const auto& [row, chunk] = info.param;
  // Each row runs once for each chunk size, so the size must be in the name to keep it unique.
  return TestName(row.name) + "_" + ChunkName(chunk);
}

// Handing the file out a byte at a time splits every CR LF across two reads.
INSTANTIATE_TEST_SUITE_P(, FileLines,
                         testing::Combine(testing::ValuesIn(fileCases),
                                          testing::Values(SIZE_MAX, size_t{1}, size_t{7})),
                         FileAndChunkName);

TEST_F(Loading, UsesOnlyTheFirst255BytesOfALine) {
  const std::string longText(294, 'x');
  // The first line has 300 bytes. The 45 beyond the limit are skipped up to the terminator and do
  // not become a line of their own, which would refuse the file.
  const Outcome cut = Load("{1}{2}" + longText + "\n{3}{4}y\n");
  ASSERT_FALSE(cut.refused);
  EXPECT_EQ(cut.entries, (std::vector<Entry>{{1, 2, longText.substr(0, 111)}, {3, 4, "y"}}));
}

// The second "}" at byte 255 is not seen, so the group is never closed.
TEST_F(Loading, RefusesAGroupClosedBeyondThe255Bytes) {
  // The opening "{1}{" takes 4 bytes, the zeros 250 and the "2" one, which makes 255 and leaves
  // the brace just outside.
  EXPECT_TRUE(Load("{1}{" + std::string(250, '0') + "2}text\n").refused);
}

TEST_F(Loading, ReadsAGroupClosedWithinThe255Bytes) {
  // With two zeros fewer the brace is the 254th byte, so one byte of the text still fits: "t".
  const Outcome edge = Load("{1}{" + std::string(248, '0') + "2}text\n");
  EXPECT_EQ(edge.entries, (std::vector<Entry>{{1, 2, "t"}}));
}

class LoadingInChunks : public Loading, public testing::WithParamInterface<size_t> {};

TEST_P(LoadingInChunks, Byte26InTheSkippedPartEndsTheFileAfterThatLine) {
  const std::string line = "{1}{2}" + std::string(249, 'x');  // exactly 255 bytes
  // Byte 26 lies behind the 255 bytes in use, yet it still ends the file. Otherwise "not a line"
  // would be read next and refuse the load. In reads of 3 bytes the line ends exactly with a read,
  // so the skipping starts in a new one.
  const Outcome outcome = Load(line + "skipped\032more\nnot a line\n", GetParam());
  ASSERT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.entries, (std::vector<Entry>{{1, 2, std::string(111, 'x')}}));
}

INSTANTIATE_TEST_SUITE_P(, LoadingInChunks, testing::Values(SIZE_MAX, size_t{3}),
                         [](const testing::TestParamInfo<size_t>& info) {
                           return ChunkName(info.param);
                         });

TEST_F(Loading, Byte26AtByte255IsStillPartOfTheLine) {
  // 6 bytes of groups and 248 of text put byte 26 in the last place in use. It does not end the
  // file there, so the second line is read too.
  const Outcome kept = Load("{1}{2}" + std::string(248, 'x') + "\x1a\n{3}{4}y");
  EXPECT_EQ(kept.entries.size(), 2u);
}

// Lines "{i}{i}x" for i from 0 to 8190: a full table.
std::string FullTableLines() {
  // Each line's frame number is its place in the table, so a slot can be matched to the line it
  // came from.
  std::string lines;
  for (int i = 0; i < 8191; ++i)
    lines += "{" + std::to_string(i) + "}{" + std::to_string(i) + "}x\n";
  return lines;
}

TEST_F(Loading, StopsAt8191EntriesBeforeReadingABadLine) {
  // The bad line would refuse the file if it were examined, so success shows that reading stops
  // once the table is full.
  const Outcome withBadTail = Load(FullTableLines() + "not a subtitle\n");
  EXPECT_FALSE(withBadTail.refused);
  EXPECT_EQ(subtitleTable.entryCount, 8191);
}

TEST_F(Loading, KeepsTheFirst8191EntriesOfALongerFile) {
  std::string longer = FullTableLines();
  // These lines are valid, with starts up to 8999 before the end 9999, so they are left out for
  // lack of room and not for a fault.
  for (int i = 8191; i < 9000; ++i) longer += "{" + std::to_string(i) + "}{9999}x\n";
  const Outcome nineThousand = Load(longer);
  EXPECT_FALSE(nineThousand.refused);
  ASSERT_EQ(subtitleTable.entryCount, 8191);
  EXPECT_EQ(subtitleTable.slots[8190].startFrame, 8190);
}

TEST_F(Loading, LeavesTheSlotsBehindTheEntriesEmpty) {
  Load("{250}{300}Hello|world\n");
  // The fixture cleared the table, so anything found in this slot was put there by the load.
  const SubtitleEntry& next = subtitleTable.slots[1];
  EXPECT_EQ(next.textLength, 0);
  EXPECT_EQ(next.startFrame, 0);
  EXPECT_EQ(next.endFrame, 0);
}

TEST_F(Loading, KeepsWhatWasReadBeforeAReadError) {
  const std::string bytes = "{250}{300}Hello|world\n{400}{500}Second\n{600}{700}Third\n";
  // The error comes after "Sec". The unfinished line is then treated like a last line without a
  // terminator, and it passes with the text it has.
  const Outcome outcome = Load(bytes, 5, static_cast<ptrdiff_t>(bytes.find("Second") + 3));
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.entries, (std::vector<Entry>{hello, {400, 500, "Sec"}}));
}

TEST_F(Loading, ClosesTheFileOfARefusedLoad) {
  EXPECT_TRUE(Load("bad\n").refused);
  EXPECT_EQ(fake::Calls({"FileOpen", "FileClose"}),
            (std::vector<std::string>{"FileOpen(film.sub)", "FileClose()"}));
}

// Each name with the positions of ".TIT" and ".SUB" in it (0 for none) and its length, and
// whether it passes the name test.
struct NameCase {
  const char* fileName;
  NameTest found;
  bool passes;
};

// A name passes when its two positions add up to its length less 3. "film.sub" has 0 + 5 = 8 - 3,
// and "abc" passes with 0 + 0 = 3 - 3. ".TITx.SUBy" passes too, with 1 + 6 = 10 - 3, though it
// ends in neither pattern. "x.TIT.sub" has 2 + 6 against 6 and fails.
const NameCase nameCases[] = {
    {"film.sub", {0, 5, 8}, true},
    {".TITx.SUBy", {1, 6, 10}, true},
    {"FILM.SUB", {0, 5, 8}, true},
    {"Film.Tit", {5, 0, 8}, true},
    {".sub", {0, 1, 4}, true},
    {"abc", {0, 0, 3}, true},
    {"dir/film.SuB", {0, 9, 12}, true},
    {"\xe9t\xe9.sub", {0, 4, 7}, true},
    {"The.Titanic.1997.sub", {4, 17, 20}, false},
    {"x.sub/film.sub", {0, 2, 14}, false},
    {"film.srt", {0, 0, 8}, false},
    {"film.sub.txt", {0, 5, 12}, false},
    {"a.sub.sub", {0, 2, 9}, false},
    {"x.TIT.sub", {2, 6, 9}, false},
    {"film.sub ", {0, 5, 9}, false},
    {"old.sub/film.sub", {0, 4, 16}, false},
    {"ab", {0, 0, 2}, false},
    {"", {0, 0, 0}, false},
    {"film.su", {0, 0, 7}, false},
    {"film.\xd3UB", {0, 0, 8}, false},
};

class NameExamination : public testing::TestWithParam<NameCase> {};

TEST_P(NameExamination, FindsThePatternsOfTheUpperCasedNameAndPassesOrFails) {
  const NameCase& row = GetParam();
  const NameTest found = ExamineName(row.fileName);
  EXPECT_EQ(found.titPosition, row.found.titPosition);
  EXPECT_EQ(found.subPosition, row.found.subPosition);
  EXPECT_EQ(found.length, row.found.length);
  EXPECT_EQ(PassesNameTest(row.fileName), row.passes);
}

INSTANTIATE_TEST_SUITE_P(, NameExamination, testing::ValuesIn(nameCases),
                         [](const testing::TestParamInfo<NameCase>& info) {
                           return SpeltName(info.param.fileName);
                         });

TEST(UpperCaseName, ChangesOnlyAToZ) {
  // In ASCII the backtick comes just before "a" and the brace just after "z", so a range that is
  // off by one would change them. The bytes above 127 must stay as they are.
  const ShortString upper = UpperCaseName("az{}AZ09\xe9\xff`");
  EXPECT_EQ(AsView(upper), "AZ{}AZ09\xe9\xff`");
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string_view> arguments;
};

const CommandLineCase badCommandLines[] = {
    {"no file name", {"kestrova"}},
    {"a name that fails the name test", {"kestrova", "film.srt", "25"}},
    {"a name of two characters", {"kestrova", "ab"}},
};

class BadCommandLine : public Loading, public testing::WithParamInterface<CommandLineCase> {
 protected:
  void SetUp() override {
    // The base must run first, since its reset would remove the files added below. They exist and
    // hold a good line, so it is the name alone that ends the load.
    Loading::SetUp();
    fake::AddFile("film.srt", "{1}{2}x\n");
    fake::AddFile("ab", "{1}{2}x\n");
    fake::SetCommandLine(GetParam().arguments);
  }
};

TEST_P(BadCommandLine, EndsTheLoadBeforeOpeningAnything) {
  EXPECT_TRUE(Run().refused);
  // The result alone could not tell a rejected name from a file that failed to open; the absence
  // of a FileOpen call can.
  EXPECT_TRUE(fake::Calls({"FileOpen"}).empty());
}

INSTANTIATE_TEST_SUITE_P(, BadCommandLine, testing::ValuesIn(badCommandLines), RowName());

TEST_F(Loading, OpensTheNameExactlyAsPassed) {
  fake::AddFile("abc", "{1}{2}x\n");
  // A name of three characters passes without any extension, as 0 + 0 = 3 - 3.
  fake::SetCommandLine({"kestrova", "abc"});
  EXPECT_FALSE(Run().refused);
}

TEST_F(Loading, TriesAMissingNameExactlyAsPassed) {
  fake::SetCommandLine({"kestrova", "Missing.Sub"});
  EXPECT_TRUE(Run().refused);
  // The name test works on an upper-cased name, but the file is opened under the name as given,
  // and no other spelling is tried.
  EXPECT_EQ(fake::Calls({"FileOpen"}), std::vector<std::string>{"FileOpen(Missing.Sub)"});
}

TEST_F(Loading, CutsArgumentsTo255Characters) {
  // 251 characters and ".sub" make exactly 255. With "tail" behind it the name passes only because
  // it is cut before the test: ".SUB" then stands at 252, which is 255 - 3.
  const std::string name = std::string(251, 'n') + ".sub";
  fake::AddFile(name, "{1}{2}x\n");
  const std::string longName = name + "tail";
  fake::SetCommandLine({"kestrova", longName, "24" + std::string(300, ' ')});
  EXPECT_EQ(Run().frameRate, 25);  // the rate's trailing blanks survive the cut
  EXPECT_EQ(fake::Calls({"FileOpen"}), std::vector<std::string>{"FileOpen(" + name + ")"});
}

struct RateCase {
  // nullopt leaves the argument out of the command line, which is not the same as passing an empty
  // one.
  std::optional<std::string_view> argument;
  int32_t frameRate;
};

// Rates from 1 to 30 are used, in any base the number syntax allows: "$1E" and "%11110" are both
// 30. A malformed number, or one outside that range such as 0 or 31, gives 25.
const RateCase rateCases[] = {
    {std::nullopt, 25}, {"30", 30},  {"1", 1},   {"24", 24}, {"$1E", 30},
    {" 24", 24},        {"0", 25},   {"31", 25}, {"-1", 25}, {"23.976", 25},
    {"abc", 25},        {"24 ", 25}, {"", 25},   {"+7", 7},  {"%11110", 30},
};

class FrameRateArgument : public Loading, public testing::WithParamInterface<RateCase> {
 protected:
  void SetUp() override {
    Loading::SetUp();
    fake::AddFile("film.sub", "{1}{2}x\n");
    // The "12" after the rate would be a valid rate itself, so taking the wrong argument shows up
    // in the result.
    if (GetParam().argument)
      fake::SetCommandLine({"kestrova", "film.sub", *GetParam().argument, "12"});
    else
      fake::SetCommandLine({"kestrova", "film.sub"});
  }
};

TEST_P(FrameRateArgument, GivesTheFrameRate) {
  const Outcome outcome = Run();
  // A rate that cannot be used falls back to 25 and does not refuse the file.
  EXPECT_FALSE(outcome.refused);
  EXPECT_EQ(outcome.frameRate, GetParam().frameRate);
}

INSTANTIATE_TEST_SUITE_P(, FrameRateArgument, testing::ValuesIn(rateCases),
                         [](const testing::TestParamInfo<RateCase>& info) {
                           const auto& argument = info.param.argument;
                           // The row without an argument has no text to spell, so it gets a name
                           // of its own.
                           return argument ? SpeltName(*argument) : "none";
                         });

}  // namespace
