// The kestrova-prep program as users run it: from a shell in the folder of their files, with
// no display, judged by its exit codes, its messages and the files it leaves.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fat_folder.h"
#include "prep_fixtures.h"
#include "support/row_name.h"

namespace {

namespace fs = std::filesystem;

// One cue with CR LF ends. Convert turns it into a MicroDVD file, while the reader refuses it as
// it stands: the CheckRefused row expects 0 entries from it.
const std::string srtFile = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n";

struct Ran {
  // The program's own code, or -1 when the shell did not exit by itself, so no row's expected 0, 1
  // or 2 can match that.
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs `kestrova-prep ARGUMENTS` in `folder` without a display, with `environment` before it.
Ran RunPrep(const fs::path& folder, const std::string& arguments,
            const std::string& environment = "") {
  // The output file lies beside the folder, not in it: for a folder "X" it is "X.out" in the
  // parent. Inside, it would show up in FilesIn and upset the listings the tests compare.
  const fs::path output = folder.parent_path() / (folder.filename().string() + ".out");
  // The shell changes to the folder first, so arguments name files relative to it and messages
  // repeat those names. `arguments` goes in unquoted for the shell to split, so a row quotes a
  // name with a space itself. `environment` stands between env and the program, so it may be
  // NAME=value settings or a command that starts the program. "2>&1" comes after ">" so that both
  // streams reach the file.
  const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY " + environment +
                              " '" KESTROVA_PREP_BINARY "' " + arguments + " >'" + output.string() +
                              "' 2>&1";
  // std::system gives a wait status, not an exit code; the macros below take the code out of it.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, prep_test::ReadFile(output)};
}

// Works only inside a running test, as current_test_info() is null elsewhere. In a parameterized
// test the name includes the row's, so rows do not share a folder.
fs::path Folder() {
  return prep_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
}

struct UsageCase {
  const char* name;
  const char* arguments;
  // The rows keep to one scheme: 2 for a command line that cannot be followed, 1 for a file that
  // is missing, refused or not to be overwritten, 0 for success.
  int exitCode;
  // A part of the output, found anywhere in it, so a row may leave out the program's prefix or the
  // rest of a line.
  const char* message;
};

const UsageCase usageCases[] = {
    {"Nothing", "", 2, "kestrova-prep: name a command"},
    {"UnknownCommand", "frobnicate", 2, "kestrova-prep: unknown command frobnicate"},
    {"CheckWithoutFile", "check", 2, "kestrova-prep: check takes FILE [FPS]"},
    {"ConvertWithoutFile", "convert", 2, "kestrova-prep: convert needs an input file"},
    {"RateOutOfRange", "convert film.srt --fps 0", 2, "--fps takes a whole number from 1 to 30"},
    {"RateFraction", "convert film.srt --fps 23.976", 2, "--fps takes a whole number from 1 to 30"},
    {"UnknownOption", "convert film.srt --bogus", 2, "kestrova-prep: unknown option --bogus"},
    {"OptionWithoutValue", "convert film.srt -o", 2, "kestrova-prep: -o needs a value"},
    {"Help", "--help", 0, "usage: kestrova-prep check FILE [FPS]"},
    {"MissingInput", "convert nothing.srt", 1, "kestrova-prep: nothing.srt: no such file"},
    {"InvisibleCharactersInName", "convert 'film\u202etrs.srt'", 1,
     "kestrova-prep: film\\xe2\\x80\\xaetrs.srt: no such file"},
    {"NotSubtitles", "convert notes.txt", 1,
     "kestrova-prep: notes.txt: no subtitle found: no line holds a SubRip or WebVTT time"},
    {"NoCueWithText", "convert empty.srt", 1,
     "kestrova-prep: empty.srt: no subtitle found: the SubRip file holds no cue with text and "
     "time that the reader can show: dropped 1 cue without text, at line 2"},
    {"NoTimeRead", "convert slips.vtt", 1,
     "kestrova-prep: slips.vtt: no subtitle found: the WebVTT file holds no cue with text and "
     "time that the reader can show: line 3, \"00:01.000 --> 00:0x.000\", holds \"-->\" but no "
     "times of the form 00:01:02,500 or 01:02.500 around it"},
    {"NoTimeInRange", "convert far.vtt", 1,
     "kestrova-prep: far.vtt: no subtitle found: the WebVTT file holds no cue with text and time "
     "that the reader can show: line 3, \"00:00:01.000 --> 00:99:02.000\", holds a time out of "
     "range"},
    {"Version", "--version", 0, "kestrova-prep 1."},
    {"RetimeWithoutColon", "convert film.srt --retime 25", 2,
     "--retime takes MADE:SHOWN, two rates such as 23.976:25"},
    {"FromFpsNotARate", "convert film.srt --from-fps fast", 2,
     "--from-fps takes a rate such as 25, 12.5 or 23.976"},
    {"OutputIsDanglingLink", "convert film.srt -o dangling.sub", 1,
     "dangling.sub: exists already; --force replaces it"},
    {"RefusedOutputName", "convert The.Titanic.1997.srt", 1,
     "kestrova-prep: The.Titanic.1997.sub: the reader would refuse this name: \".TIT\" first "
     "occurs at position 4"},
    {"RefusedGivenName", "convert film.srt -o film.txt", 1,
     "film.txt: the reader would refuse this name"},
    {"OutputExists", "convert film.srt -o old.sub", 1,
     "old.sub: exists already; --force replaces it"},
    {"OutputIsInput", "convert old.sub -o old.sub --force", 1,
     "old.sub: is the input, which is never changed"},
    {"CheckRefused", "check film.srt", 1, "film.srt: refused: 0 entries"},
    {"BinaryInput", "convert image.png", 1,
     "kestrova-prep: image.png: not a text file: it holds NUL bytes, the first at offset 8, "
     "line 3\n"},
    {"CheckOpens", "check old.sub", 0, "old.sub: opens: 1 entry"},
    {"SheetWithoutFile", "sheet", 2, "kestrova-prep: sheet needs an input file"},
    {"SheetRateOutOfRange", "sheet film.srt 31", 2, "--fps takes a whole number from 1 to 30"},
    {"SheetTwoRates", "sheet film.srt 24 25", 2, "kestrova-prep: sheet takes one input file"},
    {"SheetExists", "sheet film.srt -o old.html", 1,
     "old.html: exists already; --force replaces it"},
    {"SheetOverInput", "sheet film.srt -o film.srt --force", 1,
     "film.srt: is the input, which is never changed"},
    {"SheetOfNoSubtitles", "sheet notes.txt", 1, "notes.txt: no subtitle found"},
};

class RunningPrep : public testing::TestWithParam<UsageCase> {};

// A failed run writes nothing and leaves every file as it was.
TEST_P(RunningPrep, ExitsWithItsCodeAndLeavesTheFilesAlone) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  prep_test::WriteFile(folder / "The.Titanic.1997.srt", srtFile);
  prep_test::WriteFile(folder / "notes.txt", "Buy milk\n");
  prep_test::WriteFile(
      folder / "image.png",
      std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06", 27));
  prep_test::WriteFile(folder / "old.sub", "{1}{2}old\n");
  prep_test::WriteFile(folder / "old.html", "old\n");
  prep_test::WriteFile(folder / "empty.srt", "1\n00:00:01,000 --> 00:00:02,000\n\n");
  prep_test::WriteFile(folder / "slips.vtt", "WEBVTT\n\n00:01.000 --> 00:0x.000\nHello\n");
  prep_test::WriteFile(folder / "far.vtt", "WEBVTT\n\n00:00:01.000 --> 00:99:02.000\nHi\n");
  fs::create_symlink(folder / "nowhere", folder / "dangling.sub");
  const std::vector<std::string> before = prep_test::FilesIn(folder);
  const Ran ran = RunPrep(folder, GetParam().arguments);
  EXPECT_EQ(ran.exitCode, GetParam().exitCode) << ran.output;
  EXPECT_NE(ran.output.find(GetParam().message), std::string::npos) << ran.output;
  EXPECT_EQ(prep_test::FilesIn(folder), before);
  EXPECT_EQ(prep_test::ReadFile(folder / "film.srt"), srtFile);
  EXPECT_EQ(prep_test::ReadFile(folder / "old.sub"), "{1}{2}old\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RunningPrep, testing::ValuesIn(usageCases), RowName());

struct OutputCase {
  const char* name;
  const char* input;
  // Put after the input's name on the command line.
  const char* arguments;
  const char* output;
  const char* command;  // the report's last line
};

const OutputCase outputCases[] = {
    {"ExtensionReplaced", "film.srt", "", "film.sub", "kestrova film.sub 25"},
    {"NoExtension", "film", "", "film.sub", "kestrova film.sub 25"},
    {"SubOfItsOwn", "film.SUB", "", "film-fixed.sub", "kestrova film-fixed.sub 25"},
    {"GivenName", "film.srt", "-o 'evening show.sub' --fps 24", "evening show.sub",
     "kestrova 'evening show.sub' 24"},
    {"Forced", "film.srt", "-o old.sub --force", "old.sub", "kestrova old.sub 25"},
    {"ApostropheQuotedForTheShell", "film.srt", "-o \"Schindler's List.sub\"",
     "Schindler's List.sub", "kestrova 'Schindler'\\''s List.sub' 25"},
    {"ControlCharacterNotTyped", "film.srt", "-o \"$(printf 'o\\033[31m.sub')\"", "o\x1b[31m.sub",
     "start the reader on it at 25 fps; its name cannot be typed in a shell as it stands"},
};

class ConvertingFiles : public testing::TestWithParam<OutputCase> {};

TEST_P(ConvertingFiles, WriteTheOutputAndEndWithTheReadersCommand) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / GetParam().input, srtFile);
  prep_test::WriteFile(folder / "old.sub", "{1}{2}old\n");
  const Ran ran =
      RunPrep(folder, std::string("convert ") + GetParam().input + " " + GetParam().arguments);
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(ran.output.ends_with(std::string(GetParam().command) + "\n")) << ran.output;
  EXPECT_TRUE(prep_test::LoadAsReader(folder / GetParam().output).opens);
  EXPECT_EQ(prep_test::ReadFile(folder / GetParam().input), srtFile);
  EXPECT_EQ(prep_test::FilesIn(folder).size(), 2u + (fs::path(GetParam().output) != "old.sub"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConvertingFiles, testing::ValuesIn(outputCases), RowName());

// A file given without a command, as Explorer passes one dropped on the program, is converted
// beside itself for the reader's default rate: a MicroDVD file made at 23.976 fps is re-timed to
// 25, not to the 24 that convert picks, so that the reader opened without a rate plays it right.
TEST(DroppedFiles, AreConvertedForTheReadersDefaultRate) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.sub", "{1}{1}23.976\n{0}{2398}Hello\n");
  const Ran ran = RunPrep(folder, "film.sub");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(ran.output.ends_with("wrote film-fixed.sub: 1 entry\nkestrova film-fixed.sub 25\n"))
      << ran.output;
  EXPECT_EQ(prep_test::ReadFile(folder / "film-fixed.sub"), "{0}{2500}Hello\n");
}

struct SheetOutputCase {
  const char* name;
  const char* arguments;
  const char* output;
  const char* heading;  // the frame rate and counts under the file's name
};

const SheetOutputCase sheetOutputCases[] = {
    {"BesideTheInput", "", "film.srt.sheet.html", "25 fps, 1 cue in 1 entry"},
    {"AtTheGivenRate", "24", "film.srt.sheet.html", "24 fps, 1 cue in 1 entry"},
    {"GivenName", "-o 'evening show.html' --fps 30", "evening show.html",
     "30 fps, 1 cue in 1 entry"},
    {"Forced", "12 -o old.html --force", "old.html", "12 fps, 1 cue in 1 entry"},
};

class WritingSheets : public testing::TestWithParam<SheetOutputCase> {};

TEST_P(WritingSheets, WriteThePageAndSayWhere) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  prep_test::WriteFile(folder / "old.html", "old\n");
  const Ran ran = RunPrep(folder, std::string("sheet film.srt ") + GetParam().arguments);
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(ran.output.ends_with("wrote " + std::string(GetParam().output) + ": 1 entry\n"))
      << ran.output;
  const std::string page = prep_test::ReadFile(folder / GetParam().output);
  EXPECT_NE(page.find(GetParam().heading), std::string::npos);
  EXPECT_NE(page.find("<td class=\"start\">000:01.00</td>"), std::string::npos) << page;
  EXPECT_TRUE(page.ends_with("</html>\n"));
  EXPECT_EQ(prep_test::FilesIn(folder).size(), 2u + (fs::path(GetParam().output) != "old.html"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, WritingSheets, testing::ValuesIn(sheetOutputCases), RowName());

TEST(CheckingWithoutFaces, SkipsTheWidthsWithANote) {
  const fs::path folder = Folder();
  // A configuration that lists no font folder leaves fontconfig without faces, whatever the
  // machine has installed.
  prep_test::WriteFile(folder / "fonts.conf",
                       "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  prep_test::WriteFile(folder / "film.sub", "{1}{2}" + std::string(40, 'W') + "\n");
  const Ran ran =
      RunPrep(folder, "check film.sub", "FONTCONFIG_FILE=" + (folder / "fonts.conf").string());
  // A missing face costs a note, not the check: the file still opens, so the code stays 0.
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_NE(ran.output.find("film.sub: note: the subtitle face (Arial or its stand-in) is not "
                            "installed: line widths are not checked"),
            std::string::npos)
      << ran.output;
}

// A NUL byte that stands in text alone is dropped, and said where; a check of the file promised
// what convert does.
TEST(ConvertingStrayNuls, DropsThemWithANote) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt",
                       std::string("1\n00:00:01,000 --> 00:00:02,000\nHel\0lo\n", 39));
  const Ran checked = RunPrep(folder, "check film.srt");
  EXPECT_NE(checked.output.find("film.srt:3:4: note: 1 NUL byte, the first here, at offset 35; "
                                "kestrova-prep convert drops it\n"),
            std::string::npos)
      << checked.output;
  EXPECT_NE(checked.output.find("kestrova-prep convert writes a file that the reader opens"),
            std::string::npos)
      << checked.output;
  const Ran ran = RunPrep(folder, "convert film.srt");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_NE(ran.output.find("\n  dropped 1 NUL byte, at line 3 (offset 35)\n"), std::string::npos)
      << ran.output;
  EXPECT_EQ(prep_test::LoadAsReader(folder / "film.sub").entries,
            std::vector<std::string>{"{25}{50}Hello"});
}

// A user without a writable cache folder (root runs it as nobody), with a font folder that no
// cache holds yet: measuring needs no cache, and fontconfig's complaint about it stays off the
// terminal; the cache made for the run instead is gone after it.
TEST(ConvertingWithoutAFontCache, SaysNothingOfFontconfig) {
  const fs::path folder = Folder();
  fs::create_directories(folder / "fonts");
  fs::create_directories(folder / "temporary");
  fs::copy_file("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                folder / "fonts" / "mono.ttf");
  prep_test::WriteFile(
      folder / "fonts.conf",
      "<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf</include>"
      "<dir>" +
          (folder / "fonts").string() + "</dir></fontconfig>\n");
  prep_test::WriteFile(folder / "film.srt", srtFile);
  for (const fs::path& open : {folder, folder / "temporary"}) fs::permissions(open, fs::perms::all);
  const std::string user =
      geteuid() == 0 ? " setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  const Ran ran = RunPrep(folder, "convert film.srt",
                          "HOME=/nonexistent XDG_CACHE_HOME=/nonexistent/cache TMPDIR=" +
                              (folder / "temporary").string() +
                              " FONTCONFIG_FILE=" + (folder / "fonts.conf").string() + user);
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_EQ(ran.output.find("Fontconfig"), std::string::npos) << ran.output;
  EXPECT_TRUE(prep_test::LoadAsReader(folder / "film.sub").opens);
  EXPECT_TRUE(fs::is_empty(folder / "temporary"));
}

TEST(CheckingForeignBytes, SaysHowTheLocaleDrawsThem) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.sub",
                       "{1}{25}Voil\xe0 o\xf9 se trouve le caf\xe9 de la gare.\n");
  // LC_ALL and LC_CTYPE outrank LANG, so both are emptied to let LANG decide.
  const Ran ran = RunPrep(folder, "check film.sub", "LC_ALL= LC_CTYPE= LANG=pl_PL.UTF-8");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  // Column 12 counts bytes from 1: "{1}{25}" takes 7, "Voil" takes 8 to 11, and \xe0 is next.
  EXPECT_NE(ran.output.find("film.sub:1:12: note: 1 line holds bytes that are not UTF-8"),
            std::string::npos)
      << ran.output;
  // CP1250 reads \xe0 as ŕ and \xf9 as ů, where a French writer meant à and ù; \xe9 is é in both
  // pages, so "café" comes out right.
  EXPECT_NE(ran.output.find("under the current locale (pl_PL.UTF-8, code page CP1250) the reader "
                            "draws this text as \"Voilŕ oů se trouve le café de la gare.\""),
            std::string::npos)
      << ran.output;
}

}  // namespace

namespace {

// The mask keeps only the permission bits, so the result compares equal to a plain sum of them.
// status() follows a link to its target.
fs::perms ModeOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

TEST(WritingTheOutput, FollowsTheUmaskAndKeepsAReplacedFilesMode) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  prep_test::WriteFile(folder / "old.sub", "{1}{2}old\n");
  // Mode 0600, narrower than a common umask would give a new file, so a mode that was not carried
  // over would show.
  fs::permissions(folder / "old.sub", fs::perms::owner_read | fs::perms::owner_write);
  // env starts sh, which sets the umask and then becomes the program: "$0" is the program's path
  // and "$@" its arguments. The umask changes in that process only, so this test's own stays as it
  // was.
  EXPECT_EQ(RunPrep(folder, "convert film.srt", "sh -c 'umask 027; exec \"$0\" \"$@\"'").exitCode,
            0);
  // 0666 with the bits of 027 cleared is 0640: read and write for the owner, read for the group,
  // nothing for others.
  EXPECT_EQ(ModeOf(folder / "film.sub"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(RunPrep(folder, "convert film.srt -o old.sub --force").exitCode, 0);
  EXPECT_EQ(ModeOf(folder / "old.sub"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(prep_test::LoadAsReader(folder / "old.sub").opens);
}

TEST(WritingTheOutput, IsNotBlockedByTemporariesOthersLeft) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  // Takes film.sub.part0 to film.sub.part99, so a convert that gave up at names already taken
  // would fail here.
  for (int i = 0; i < 100; ++i)
    prep_test::WriteFile(folder / ("film.sub.part" + std::to_string(i)), "");
  const Ran ran = RunPrep(folder, "convert film.srt");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(prep_test::LoadAsReader(folder / "film.sub").opens);
}

TEST(WritingTheOutput, NamesTheSystemsReasonWhenItCannotWrite) {
  // Permission bits do not hold root back, so the write would succeed and the test would fail for
  // no fault of the program.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  // A folder that cannot be written to: the system's own words come back.
  fs::create_directory(folder / "locked");
  // Read and execute let the owner list and enter the folder but create nothing in it.
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const Ran ran = RunPrep(folder, "convert film.srt -o locked/film.sub");
  // Given back before the results are judged, so the folder is writable again for whatever clears
  // it later.
  fs::permissions(folder / "locked", fs::perms::owner_all);
  EXPECT_EQ(ran.exitCode, 1);
  // The message has to name the output as the user gave it, not a temporary beside it.
  EXPECT_NE(ran.output.find("locked/film.sub: Permission denied"), std::string::npos) << ran.output;
}

// A small file system of its own, where the test may mount one (as root).
TEST(WritingTheOutput, NamesTheSystemsReasonWhenTheDiskIsFull) {
  const fs::path folder = Folder();
  fs::create_directory(folder / "small");
  const std::string mount =
      "mount -t tmpfs -o size=12k tmpfs '" + (folder / "small").string() + "' 2>/dev/null";
  if (geteuid() != 0 || std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot mount";
  std::string film;
  for (int i = 0; i < 2000; ++i)
    film += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}Words\n";
  prep_test::WriteFile(folder / "film.txt", film);
  const Ran ran = RunPrep(folder, "convert film.txt -o small/film.sub");
  const std::vector<std::string> left = prep_test::FilesIn(folder / "small");
  std::system(("umount '" + (folder / "small").string() + "'").c_str());
  EXPECT_EQ(ran.exitCode, 1);
  EXPECT_NE(ran.output.find("small/film.sub: No space left on device"), std::string::npos)
      << ran.output;
  EXPECT_TRUE(left.empty());
}

TEST(WritingTheOutput, WritesNothingForMoreEntriesThanTheReaderReadsUnlessAsked) {
  const fs::path folder = Folder();
  std::string many;
  // One entry more than the 8191 the reader reads, the smallest number that must be refused.
  for (int i = 0; i < 8192; ++i)
    many += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}x\n";
  prep_test::WriteFile(folder / "many.txt", many);
  const Ran refused = RunPrep(folder, "convert many.txt");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("many.txt: 8192 entries, more than the 8191 the reader reads: "
                                "nothing written; --all-entries writes them all"),
            std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(folder / "many.sub"));
  const Ran written = RunPrep(folder, "convert many.txt --all-entries");
  EXPECT_EQ(written.exitCode, 0) << written.output;
  // The user asked for every entry, so the run succeeds, but the report must still open with how
  // many of them the reader leaves out.
  EXPECT_TRUE(written.output.starts_with(
      "many.txt: 8192 entries, of which the reader reads only the first 8191; MicroDVD"))
      << written.output;
}

}  // namespace

namespace {

// A folder of the test's own with a FAT file system mounted in it as "stick", where FUSE is
// available.
class WritingOntoFat : public testing::Test {
 protected:
  void SetUp() override {
    folder = Folder();
    const std::string unavailable = prep_test::FuseUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "no FAT folder without FUSE: " << unavailable;
    fat = std::make_unique<prep_test::FatFolder>(folder);
    ASSERT_TRUE(fat->Mounted()) << fat->Problem();
  }

  fs::path folder;
  std::unique_ptr<prep_test::FatFolder> fat;
};

// A USB stick: its file system cannot hold an unnamed file, so the output is written under a
// temporary name there, and only the output is left.
TEST_F(WritingOntoFat, WritesReplacesOnlyWhenForcedAndLeavesNothingElse) {
  prep_test::WriteFile(folder / "film.srt", srtFile);
  Ran ran = RunPrep(folder, "convert film.srt -o stick/film.sub");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_TRUE(prep_test::LoadAsReader(folder / "stick/film.sub").opens);
  ran = RunPrep(folder, "convert film.srt -o stick/film.sub");
  EXPECT_EQ(ran.exitCode, 1) << ran.output;
  EXPECT_NE(ran.output.find("exists already"), std::string::npos) << ran.output;
  prep_test::WriteFile(folder / "stick/film.sub", "{1}{2}old\n");
  ran = RunPrep(folder, "convert film.srt --force -o stick/film.sub");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_EQ(prep_test::LoadAsReader(folder / "stick/film.sub").entries,
            std::vector<std::string>{"{25}{50}Hello"});
  EXPECT_EQ(prep_test::FilesIn(folder / "stick"), std::vector<std::string>{"film.sub"});
}

// Killed between naming its temporary and renaming it over the old output in `subfolder`: the
// old file is whole and the temporary is left, until the next run in that folder removes it.
void ExpectTheNextRunToRemoveWhatAKilledOneLeft(const fs::path& folder,
                                                const std::string& subfolder) {
  prep_test::WriteFile(folder / "film.srt", srtFile);
  prep_test::WriteFile(folder / subfolder / "old.sub", "{1}{2}old\n");
  const Ran killed = RunPrep(folder, "convert film.srt --force -o " + subfolder + "/old.sub",
                             "LD_PRELOAD='" KESTROVA_STOP_BEFORE_RENAME
                             "' ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"");
  EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
  EXPECT_EQ(prep_test::ReadFile(folder / subfolder / "old.sub"), "{1}{2}old\n");
  EXPECT_EQ(prep_test::FilesIn(folder / subfolder).size(), 2u) << "the run was not stopped there";
  const Ran next = RunPrep(folder, "convert film.srt -o " + subfolder + "/other.sub");
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(prep_test::FilesIn(folder / subfolder),
            (std::vector<std::string>{"old.sub", "other.sub"}));
}

TEST(WritingTheOutput, LeavesNoTemporaryOnceARunKilledBeforeItsRenameIsGone) {
  const fs::path folder = Folder();
  fs::create_directory(folder / "out");
  ExpectTheNextRunToRemoveWhatAKilledOneLeft(folder, "out");
}

TEST_F(WritingOntoFat, LeavesNoTemporaryOnceARunKilledBeforeItsRenameIsGone) {
  ExpectTheNextRunToRemoveWhatAKilledOneLeft(folder, "stick");
}

}  // namespace
