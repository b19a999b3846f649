// The Linux output file: whole or not at all, never over a name taken meanwhile, and nothing left
// behind, on a folder of the usual kind and on FAT (a USB stick), which cannot hold an unnamed
// file.

#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fat_folder.h"
#include "prep_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Named after the running test, so tests do not find each other's files. It must be called inside
// a test, because gtest has no current test outside one.
fs::path Folder() {
  return prep_test::FreshFolder(std::string("output_") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
}

enum class FileSystem { local, fat };

// Each test on a local folder and on a FAT one.
class OutputFile : public testing::TestWithParam<FileSystem> {
 protected:
  void SetUp() override {
    folder = Folder();
    if (GetParam() == FileSystem::local) return;
    const std::string unavailable = prep_test::FuseUnavailable();
    if (!unavailable.empty()) GTEST_SKIP() << "no FAT folder without FUSE: " << unavailable;
    fat = std::make_unique<prep_test::FatFolder>(folder);
    ASSERT_TRUE(fat->Mounted()) << fat->Problem();
    folder = fat->Path();
  }
  void TearDown() override { OutputDiscard(); }

  std::string Name(const char* leaf) const { return (folder / leaf).string(); }

  fs::path folder;
  std::unique_ptr<prep_test::FatFolder> fat;
};

TEST_P(OutputFile, AppearsOnlyWhenFinished) {
  const std::string name = Name("film.sub");
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("{1}{2}x\n", reason)) << reason;
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(OutputFinish(false, reason), OutputEnd::written) << reason;
  EXPECT_EQ(prep_test::ReadFile(name), "{1}{2}x\n");
  EXPECT_EQ(prep_test::FilesIn(folder), std::vector<std::string>{"film.sub"});
}

TEST_P(OutputFile, RefusesANameTakenWhileItWasWritten) {
  const std::string name = Name("film.sub");
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("mine\n", reason));
  prep_test::WriteFile(name, "theirs\n");
  EXPECT_EQ(OutputFinish(false, reason), OutputEnd::exists);
  EXPECT_EQ(prep_test::ReadFile(name), "theirs\n");
  EXPECT_EQ(prep_test::FilesIn(folder), std::vector<std::string>{"film.sub"});
}

TEST_P(OutputFile, ReplacesWhenAsked) {
  const std::string name = Name("film.sub");
  prep_test::WriteFile(name, "old\n");
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("new\n", reason));
  EXPECT_EQ(OutputFinish(true, reason), OutputEnd::written) << reason;
  EXPECT_EQ(prep_test::ReadFile(name), "new\n");
  EXPECT_EQ(prep_test::FilesIn(folder), std::vector<std::string>{"film.sub"});
}

TEST_P(OutputFile, DiscardedLeavesNothing) {
  std::string reason;
  ASSERT_TRUE(OutputOpen(Name("film.sub"), reason)) << reason;
  ASSERT_TRUE(OutputWrite("half", reason));
  OutputDiscard();
  EXPECT_TRUE(prep_test::FilesIn(folder).empty());
}

TEST_P(OutputFile, NamesTheSystemsReasonForAMissingFolder) {
  std::string reason;
  EXPECT_FALSE(OutputOpen((folder / "no" / "film.sub").string(), reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// A process that starts writing `name`, says so on `started` and, once a byte comes on `finish`,
// ends without finishing, as a killed run does.
pid_t StartAndAbandon(const std::string& name, int started, int finish) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);  // never left waiting by a test that failed before it said so
    std::string reason;
    const bool opened = OutputOpen(name, reason) && OutputWrite("half", reason);
    char byte = 0;
    if (write(started, "x", 1) != 1 || read(finish, &byte, 1) != 1) _exit(2);
    _exit(opened ? 0 : 1);
  }
  return child;
}

void AwaitEnd(pid_t child) {
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer could not start";
}

// A pipe whose ends close with it.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    close(ends[0]);
    close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

// On FAT the file has a name while it is written; a run killed meanwhile leaves it, and the next
// run removes it once that process is gone, but not while it runs.
TEST_P(OutputFile, RemovesOnlyWhatEndedRunsLeft) {
  if (GetParam() == FileSystem::local) GTEST_SKIP() << "unnamed while written: nothing is left";
  prep_test::WriteFile(folder / ".kestrova-prep-notes.tmp", "mine\n");
  Pipe started, goRunning, goEnded;
  char byte = 0;
  const pid_t running = StartAndAbandon(Name("first.sub"), started.ends[1], goRunning.ends[0]);
  ASSERT_EQ(read(started.ends[0], &byte, 1), 1);
  const pid_t ended = StartAndAbandon(Name("second.sub"), started.ends[1], goEnded.ends[0]);
  ASSERT_EQ(read(started.ends[0], &byte, 1), 1);
  ASSERT_EQ(write(goEnded.ends[1], "x", 1), 1);
  AwaitEnd(ended);
  const std::vector<std::string> left = prep_test::FilesIn(folder);
  ASSERT_EQ(left.size(), 3u);

  std::string reason;
  ASSERT_TRUE(OutputOpen(Name("third.sub"), reason)) << reason;
  OutputDiscard();
  const std::vector<std::string> kept = prep_test::FilesIn(folder);
  EXPECT_EQ(kept.size(), 2u) << "left: " << testing::PrintToString(left)
                             << ", kept: " << testing::PrintToString(kept);

  ASSERT_EQ(write(goRunning.ends[1], "x", 1), 1);
  AwaitEnd(running);
  ASSERT_TRUE(OutputOpen(Name("third.sub"), reason)) << reason;
  OutputDiscard();
  EXPECT_EQ(prep_test::FilesIn(folder), std::vector<std::string>{".kestrova-prep-notes.tmp"});
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OutputFile,
                         testing::Values(FileSystem::local, FileSystem::fat),
                         [](const testing::TestParamInfo<FileSystem>& info) {
                           return info.param == FileSystem::local ? "Local" : "Fat";
                         });

TEST(LocalOutputFile, CountsADanglingLinkAsTaken) {
  const fs::path folder = Folder();
  fs::create_symlink(folder / "nowhere", folder / "film.sub");
  EXPECT_TRUE(OutputNameTaken((folder / "film.sub").string()));
  EXPECT_FALSE(OutputNameTaken((folder / "other.sub").string()));
}

TEST(LocalOutputFile, ReplacesKeepingTheOldMode) {
  const fs::path folder = Folder();
  const std::string name = (folder / "film.sub").string();
  prep_test::WriteFile(name, "old\n");
  chmod(name.c_str(), 0600);
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("new\n", reason));
  EXPECT_EQ(OutputFinish(true, reason), OutputEnd::written) << reason;
  struct stat status;
  ASSERT_EQ(stat(name.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
}

}  // namespace
