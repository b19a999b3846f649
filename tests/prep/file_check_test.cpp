#include "prep/check/file_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "fixture_texts.h"
#include "prep/convert/convert_command.h"
#include "prep_fixtures.h"
#include "support/row_name.h"

namespace {

namespace fs = std::filesystem;

struct CheckCase {
  const char* name;
  const char* fileName;  // may hold a folder, made below the test's own
  std::string bytes;
  // The rate as typed, which may be text the reader cannot use; without one the rows expect 25
  // fps.
  std::optional<std::string_view> rate;
  // 0 where the file opens, even with notes, and 1 where something is refused.
  int exitCode;
  std::vector<std::string> lines;  // lines the output must hold, with FILE for the file's name
};

// Must stand before checkCases, which copies both strings while it is built: objects of one file
// are initialised in the order of their definitions. Behind {30}{40} the text starts at column 9,
// so the reports name column 120 (9 + 111), the first byte not kept, and column 64 (9 + 55), the
// first byte not drawn.
const std::string longText(120, 'i');
const std::string wideText(40, 'W');

const CheckCase checkCases[] = {
    {"Opens",
     "film.sub",
     "{1}{25}Hello\n{30}{50}World\n",
     {},
     0,
     {"FILE: opens: 2 entries, frames 1 to 50, running time 0:00:02 at 25 fps"}},
    {"ByteOrderMark",
     "film.sub",
     "\xEF\xBB\xBF{1}{2}x\n",
     {},
     1,
     {"FILE:1:1: refused: the file begins with a UTF-8 byte-order mark, which the reader takes as "
      "text before the first \"{\""}},
    {"UploadHeader",
     "film.sub",
     "Content-Type: text/plain\n{1}{2}x\n",
     {},
     1,
     {"FILE:1:1: refused: the line must begin with \"{\", not \"Content-Type: text/plain\""}},
    {"EntriesWithoutText",
     "film.sub",
     "{1}{2}a\n{689}{705}\n{800}{900}\n",
     {},
     1,
     {"FILE:2:10: refused: the entry has no text after its second group; the reader stops here\n",
      "FILE:3:10: refused: the entry has no text after its second group\n",
      "FILE: refused: 1 entry, frames 1 to 2, running time 0:00:00 at 25 fps; kestrova-prep "
      "convert writes a file that the reader opens"}},
    {"FrameNotANumber",
     "film.sub",
     "{DEFAULT}{}x\n{223d5}{300}Typo\n",
     {},
     1,
     {"FILE:1:2: refused: the start frame \"DEFAULT\" is not a whole number (decimal, or $hex, "
      "0xhex, %binary, &octal, with nothing after it, not even a blank)",
      "FILE:2:2: refused: the start frame \"223d5\" is not a whole number (decimal, or $hex, "
      "0xhex, %binary, &octal, with nothing after it, not even a blank)"}},
    {"StartAfterEnd",
     "film.sub",
     "{4029}{3969}x\n{1}{0}}25\n",
     {},
     1,
     {"FILE:1:2: refused: the start frame \"4029\" comes after the end frame \"3969\"",
      "FILE:2:2: refused: the start frame \"1\" comes after the end frame \"0\""}},
    {"EmptyGroupAndLoneBrace",
     "film.sub",
     "{170}{}x\n{\n",
     {},
     1,
     {"FILE:1:7: refused: the second group \"{}\" holds no end frame",
      "FILE:2:1: refused: the first \"{\" is never closed by a \"}\""}},
    {"BlankLines",
     "film.sub",
     "{1}{2}x\n\n{3}{4}y\n   \n",
     {},
     1,
     {"FILE:2:1: refused: the line is empty; the reader refuses a file with an empty line",
      "FILE:4:1: refused: the line holds only blanks"}},
    {"ManyRefusals",
     "film.sub",
     "{1}{2}x\n" + std::string(30, '\n'),
     {},
     1,
     {"FILE:22:1: refused: the line is empty; the reader refuses a file with an empty line",
      "FILE: refused: and 9 more lines that would refuse"}},
    {"TitanicName",
     "The.Titanic.1997.sub",
     "{1}{2}x\n",
     {},
     1,
     {"FILE: refused: the name: \".TIT\" first occurs at position ",
      ", before the end of the name: the reader takes the first \".SUB\" or \".TIT\" (in any case) "
      "for the name's ending, so it may occur nowhere before"}},
    {"FolderName", "x.sub/film.sub", "{1}{2}x\n", {}, 1, {", in the folder name \"x.sub\": "}},
    {"NotSubtitleName",
     "film.srt",
     "{1}{2}x\n",
     {},
     1,
     {"FILE: refused: the name: the name must end in \".sub\" or \".tit\" (in any case)"}},
    {"Surprises",
     "film.sub",
     "{1}{1}23.976\n{10}{20}{y:i}Italic\n{30}{40}" + longText + "\n{50}{60}" +
         std::string(60, 'i') + "|short\n{70}{80}" + wideText + "\n{75}{90}Overlap\n{5}{6}Early\n",
     {},
     0,
     {"FILE:1:1: note: a {1}{1} frame-rate header (23.976 fps): the reader shows it as a "
      "subtitle at frame 1; start the reader at 24 fps",
      "FILE:2:9: note: style mark \"{y:i}\" will show as text",
      "FILE:3:120: note: the text is 120 bytes long; the reader keeps its first 111",
      "FILE:3:64: note: display line one is 111 bytes long; the reader draws only its first 55",
      "FILE:4:64: note: display line one is 60 bytes long; the reader draws only its first 55",
      "FILE:6:2: note: starts at frame 75, while the entry at line 5 (frames 70 to 80) is still "
      "on screen; the reader shows entries one after another, so this one appears late, at "
      "frame 80",
      "FILE:7:2: note: starts at frame 5, before the entry at line 6 (frames 75 to 90) starts; "
      "the reader shows entries one after another, so this one shows only for a single pass",
      "FILE: note: the frames were made at 23.976 fps and the reader runs them at 25: after an "
      "hour they are 147.45 s early, at the last entry (frame 90) 0.15 s early; kestrova-prep "
      "convert re-times them",
      "FILE: opens: 7 entries, frames 1 to 90, running time 0:00:03 at 25 fps"}},
    {"OverlapsWithEveryEntryOnScreen",
     "film.sub",
     "{0}{1000}A\n{100}{200}B\n{300}{400}C\n{500}{600}D\n",
     {},
     0,
     {"FILE:2:2: note: starts at frame 100, while the entry at line 1 (frames 0 to 1000) is "
      "still on screen; the reader shows entries one after another, so this one shows only for "
      "a single pass",
      "FILE:3:2: note: starts at frame 300, while the entry at line 1 (frames 0 to 1000)",
      "FILE:4:2: note: starts at frame 500, while the entry at line 1 (frames 0 to 1000)"}},
    {"OneMoreOverlap",
     "film.sub",
     "{0}{1000}A\n{1}{2}B\n{3}{4}C\n{5}{6}D\n{7}{8}E\n{9}{10}F\n{11}{12}G\n",
     {},
     0,
     {"FILE: note: and 1 more entry out of order or overlapping\n"}},
    {"RateHeaderAtTheReadersRate",
     "film.sub",
     "{1}{1}25\n{25}{50}x\n",
     {},
     0,
     {"FILE:1:1: note: a {1}{1} frame-rate header (25 fps)"}},
    {"NotWholeHeaderRate",
     "film.sub",
     "{1}{1}12.5\n{90000}{90025}x\n",
     "13",
     0,
     {"FILE: note: the frames were made at 12.5 fps and the reader runs them at 13: after an "
      "hour they are 138.46 s early, at the last entry (frame 90025) 277.00 s early; "
      "kestrova-prep convert re-times them"}},
    {"ControlBytesEscaped",
     "film.sub",
     "\x1b]0;pwned\x07\x1b[2J\n",
     {},
     1,
     {"FILE:1:1: refused: the line must begin with \"{\", not \"\\x1b]0;pwned\\x07\\x1b[2J\""}},
    {"OutOfRangeFrame",
     "film.sub",
     "{0}{2147483648}x\n",
     {},
     1,
     {"FILE:1:5: refused: the end frame \"2147483648\" is out of range: the reader takes frames "
      "from -2147483648 to 2147483647"}},
    {"OneMoreRefusal",
     "film.sub",
     "{1}{2}x\n" + std::string(22, '\n'),
     {},
     1,
     {"FILE: refused: and 1 more line that would refuse"}},
    {"LinesAfterCtrlZ",
     "film.sub",
     "{1}{2}x\n\x1a\nnot read\n",
     {},
     0,
     {"FILE:2:1: note: the line begins with Ctrl-Z (byte 26): the reader ignores it and "
      "everything after it, 2 lines in all"}},
    {"SubRipNamedSub",
     "film.sub",
     "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nBye\n",
     {},
     1,
     {"FILE: refused: this is a SubRip file, not the reader's \"{start}{end}text\" lines; "
      "kestrova-prep convert reads it\n"}},
    {"BinaryFile",
     "film.sub",
     std::string("\x7f"
                 "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                 20),
     {},
     1,
     {"FILE:1:8: refused: not a text file: it holds NUL bytes, the first here, at offset 7\n",
      "FILE: refused: 0 entries\n"}},
    {"StrayNul",
     "film.sub",
     std::string("{1}{25}Hello\n{30}{50}wo\0rld\n{x}{70}x\n", 37),
     {},
     1,
     {"FILE:2:11: note: 1 NUL byte, the first here, at offset 23; kestrova-prep convert drops it\n",
      "FILE: refused: 2 entries, frames 1 to 50, running time 0:00:02 at 25 fps; kestrova-prep "
      "convert writes a file that the reader opens\n"}},
    {"NoSubtitleFormat", "film.sub", "Buy milk\n", {}, 1, {"FILE: refused: 0 entries\n"}},
    {"UnusableRate",
     "film.sub",
     "{1}{2}x\n",
     "23.976",
     0,
     {"FILE: note: the frame rate \"23.976\" is not a whole number from 1 to 30: the reader runs "
      "at 25"}},
    {"GivenRate",
     "film.sub",
     "{0}{3000}x\n",
     "$1E",
     0,
     {"FILE: opens: 1 entry, frames 0 to 3000, running time 0:01:40 at 30 fps"}},
    {"Missing", "", "", {}, 1, {"FILE: refused: the file cannot be opened: no such file"}},
};

class CheckingFiles : public testing::TestWithParam<CheckCase> {};

std::string Replaced(std::string text, const std::string& from, std::string_view to) {
  // The search goes on behind each replacement, so text just put in is not searched again. An
  // empty from leaves the text as it is; without that test it would match at every position and
  // the loop would not end.
  for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The check's exit code and its output, the file's name in it replaced by FILE.
struct Checked {
  int exitCode;
  std::string output;
};

Checked Check(const fs::path& file, std::optional<std::string_view> rate, bool measure) {
  // The same spelling goes to RunCheck and to Replaced; another form of the path would not be
  // found in the output.
  const std::string name = file.string();
  std::ostringstream out;
  const int exitCode = RunCheck({name, rate, measure}, out);
  return {exitCode, Replaced(out.str(), name, "FILE")};
}

fs::path OwnFolder() {
  // Needs a running test, since current_test_info() is null outside one. The name comes without
  // its suite, so two tests of the same name in different suites would ask for the same folder.
  return prep_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
}

fs::path WrittenFile(const char* fileName, std::string_view bytes) {
  // An empty file name stands for a missing file: its folder is made, but nothing is written at
  // the path returned.
  const fs::path file = OwnFolder() / (*fileName == '\0' ? "missing.sub" : fileName);
  // Makes the extra folder that a name such as x.sub/film.sub asks for.
  fs::create_directories(file.parent_path());
  if (*fileName != '\0') prep_test::WriteFile(file, bytes);
  return file;
}

TEST_P(CheckingFiles, SayWhatTheReaderRefusesAndWhatWillSurprise) {
  const CheckCase& row = GetParam();
  const Checked checked = Check(WrittenFile(row.fileName, row.bytes), row.rate, true);
  EXPECT_EQ(checked.exitCode, row.exitCode) << checked.output;
  // Each expected piece may stand anywhere in the output, so neither their order nor any further
  // lines are checked.
  for (const std::string& line : row.lines) {
    EXPECT_NE(checked.output.find(line), std::string::npos) << "missing: " << line << "\nin:\n"
                                                            << checked.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CheckingFiles, testing::ValuesIn(checkCases), RowName());

TEST(CheckingWidths, MeasuresLinesInTheSubtitleFace) {
  // Behind the six bytes of {1}{2} display line one starts at column 7; on the second line iiii
  // and the bar push the wide text to column 12. The measured width itself is not pinned.
  const fs::path file =
      WrittenFile("film.sub", "{1}{2}" + wideText + "|iiii\n{3}{4}iiii|" + wideText + "\n");
  const std::string output = Check(file, {}, true).output;
  EXPECT_NE(output.find("FILE:1:7: note: display line one is "), std::string::npos) << output;
  EXPECT_NE(output.find(" pixels wide in the subtitle face, wider than the 470-pixel window"),
            std::string::npos);
  EXPECT_NE(output.find("FILE:2:12: note: display line two is "), std::string::npos) << output;
}

TEST(CheckingLimits, SaysWhichLinesAreNeverRead) {
  std::string lines;
  for (int i = 0; i < 8191; ++i) lines += "{1}{2}x\n";
  const fs::path file = WrittenFile("film.sub", lines + "{1}{2}x\nnot an entry\n");
  const Checked checked = Check(file, {}, false);
  // The last line is no entry and would be refused if it were read, so this exit code shows that
  // check stops where the reader does.
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_NE(checked.output.find("FILE: note: 2 lines from line 8192 on are never read: the reader "
                                "stops after 8191 entries"),
            std::string::npos)
      << checked.output;
}

TEST(CheckingOtherFormats, SaysWhatTheFileIsInsteadOfCountingItsLines) {
  std::string subRip;
  // The remainder keeps the seconds to one digit behind the written 0, so cue 10 starts at
  // 00:00:00, out of order; the lines only have to look like SubRip times.
  for (int cue = 1; cue <= 12; ++cue)
    subRip += std::to_string(cue) + "\n00:00:0" + std::to_string(cue % 10) +
              ",000 --> 00:00:09,000\nHello\n\n";
  const Checked checked = Check(WrittenFile("film.sub", subRip), {}, false);
  EXPECT_EQ(checked.exitCode, checkRefused);
  // The whole output is compared, so a refusal printed for any of the 48 lines would fail here.
  EXPECT_EQ(
      checked.output,
      "FILE: refused: this is a SubRip file, not the reader's \"{start}{end}text\" lines; "
      "kestrova-prep convert reads it\n"
      "FILE: refused: 0 entries; kestrova-prep convert writes a file that the reader opens\n");
}

// Nothing ever writes to the FIFO: a check that opened it to read would wait for ever.
TEST(CheckingSpecialFiles, CallsThemNotRegularFiles) {
  const fs::path folder = OwnFolder();
  // Both names end in .sub, so the name gives no finding of its own and the kind of file is the
  // only thing refused.
  const fs::path fifo = folder / "fifo.sub";
  const fs::path device = folder / "device.sub";
  ASSERT_EQ(std::system(("mkfifo '" + fifo.string() + "'").c_str()), 0);
  fs::create_symlink("/dev/null", device);
  for (const fs::path& file : {fifo, device}) {
    const Checked checked = Check(file, {}, false);
    EXPECT_EQ(checked.exitCode, checkRefused);
    EXPECT_EQ(checked.output, "FILE: refused: the file cannot be opened: not a regular file\n");
  }
}

// check and the reader never disagree on whether a file opens.
struct AgreementCase {
  std::string name;
  std::string bytes;
};

std::vector<AgreementCase> AgreementCases() {
  std::vector<AgreementCase> cases;
  // Only name and bytes are taken over. The test writes the bytes as film.sub and gives no rate,
  // so the rows about file names become files with an ordinary name, and the missing file becomes
  // an empty one.
  for (const CheckCase& row : checkCases)
    cases.push_back({std::string("Check") + row.name, row.bytes});
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts()) {
    for (const prep_test::Variant& variant : prep_test::AllVariants()) {
      const std::string bytes = prep_test::Encoded(fixture.text, variant);
      std::string written;
      std::ostringstream report;
      // The result is not looked at: even where the conversion fails, check and the reader must
      // agree on whatever is in written.
      ConvertInMemory(bytes, {}, written, report);
      const std::string name = std::string(fixture.name) + variant.name;
      cases.push_back({name, bytes});
      cases.push_back({name + "Converted", written});
    }
  }
  // The iterator throws if the folder cannot be opened. The order of its files is not fixed, but
  // each case carries its file's name.
  for (const auto& seed : fs::directory_iterator(KESTROVA_LOADER_CORPUS)) {
    // GoogleTest wants the names within a suite to be unique and made of letters, digits and
    // underscores; the Corpus_ prefix keeps these apart from the rows and fixtures above.
    cases.push_back(
        {"Corpus_" + TestName(seed.path().filename().string()), prep_test::ReadFile(seed.path())});
  }
  return cases;
}

class CheckAndReader : public testing::TestWithParam<AgreementCase> {};

TEST_P(CheckAndReader, AgreeOnWhetherTheFileOpens) {
  const fs::path file = WrittenFile("film.sub", GetParam().bytes);
  const bool opens = prep_test::LoadAsReader(file).opens;
  // Both directions count: a file that check refuses and the reader opens fails the test just as
  // the reverse does. Notes play no part, since they leave the exit code alone.
  EXPECT_EQ(Check(file, {}, false).exitCode == checkOpens, opens);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CheckAndReader, testing::ValuesIn(AgreementCases()), RowName());

}  // namespace
