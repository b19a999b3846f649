// The kestrova-prep program as users run it: from a shell in the folder of their files, with
// no display, judged by its exit codes, its messages and the files it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "prep_fixtures.h"
#include "support/row_name.h"

namespace {

namespace fs = std::filesystem;

const std::string srtFile = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n";

struct Ran {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs `kestrova-prep ARGUMENTS` in `folder` without a display, with `environment` before it.
Ran RunPrep(const fs::path& folder, const std::string& arguments,
            const std::string& environment = "") {
  const fs::path output = folder.parent_path() / (folder.filename().string() + ".out");
  const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY " + environment +
                              " '" KESTROVA_PREP_BINARY "' " + arguments + " >'" + output.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, prep_test::ReadFile(output)};
}

fs::path Folder() {
  return prep_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The folder's file names, to see that nothing was left behind.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct UsageCase {
  const char* name;
  const char* arguments;
  int exitCode;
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
    {"NotSubtitles", "convert notes.txt", 1, "not a SubRip, WebVTT or MicroDVD file"},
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
    {"CheckOpens", "check old.sub", 0, "old.sub: opens: 1 entry"},
};

class RunningPrep : public testing::TestWithParam<UsageCase> {};

// A failed run writes nothing and leaves every file as it was.
TEST_P(RunningPrep, ExitsWithItsCodeAndLeavesTheFilesAlone) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.srt", srtFile);
  prep_test::WriteFile(folder / "The.Titanic.1997.srt", srtFile);
  prep_test::WriteFile(folder / "notes.txt", "Buy milk\n");
  prep_test::WriteFile(folder / "old.sub", "{1}{2}old\n");
  const std::vector<std::string> before = FilesIn(folder);
  const Ran ran = RunPrep(folder, GetParam().arguments);
  EXPECT_EQ(ran.exitCode, GetParam().exitCode) << ran.output;
  EXPECT_NE(ran.output.find(GetParam().message), std::string::npos) << ran.output;
  EXPECT_EQ(FilesIn(folder), before);
  EXPECT_EQ(prep_test::ReadFile(folder / "film.srt"), srtFile);
  EXPECT_EQ(prep_test::ReadFile(folder / "old.sub"), "{1}{2}old\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RunningPrep, testing::ValuesIn(usageCases), RowName());

struct OutputCase {
  const char* name;
  const char* input;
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
  for (const std::string& name : FilesIn(folder))
    EXPECT_EQ(name.find(".part"), std::string::npos) << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConvertingFiles, testing::ValuesIn(outputCases), RowName());

TEST(CheckingWithoutFaces, SkipsTheWidthsWithANote) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "fonts.conf",
                       "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  prep_test::WriteFile(folder / "film.sub", "{1}{2}" + std::string(40, 'W') + "\n");
  const Ran ran =
      RunPrep(folder, "check film.sub", "FONTCONFIG_FILE=" + (folder / "fonts.conf").string());
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_NE(
      ran.output.find("film.sub: note: the subtitle face (Arial, or Liberation Sans or Arimo) "
                      "is not installed: line widths are not checked"),
      std::string::npos)
      << ran.output;
}

TEST(CheckingForeignBytes, SaysHowTheLocaleDrawsThem) {
  const fs::path folder = Folder();
  prep_test::WriteFile(folder / "film.sub",
                       "{1}{25}Voil\xe0 o\xf9 se trouve le caf\xe9 de la gare.\n");
  const Ran ran = RunPrep(folder, "check film.sub", "LC_ALL= LC_CTYPE= LANG=pl_PL.UTF-8");
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_NE(ran.output.find("film.sub:1:12: note: 1 line holds bytes that are not UTF-8"),
            std::string::npos)
      << ran.output;
  EXPECT_NE(ran.output.find("under the current locale (pl_PL.UTF-8, code page CP1250) the reader "
                            "draws this text as \"Voilŕ oů se trouve le café de la gare.\""),
            std::string::npos)
      << ran.output;
}

}  // namespace
