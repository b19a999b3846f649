// The Linux output file: whole or not at all, and never over a name taken meanwhile.

#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "prep_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Named after the running test, so tests do not find each other's files. It must be called inside
// a test, because gtest has no current test outside one.
fs::path Folder() {
  return prep_test::FreshFolder(std::string("output_") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The Output calls pass no handle, so they work on one output at a time, and a test has to finish
// or discard it before the next one opens.
TEST(OutputFile, AppearsOnlyWhenFinished) {
  const fs::path folder = Folder();
  const std::string name = (folder / "film.sub").string();
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("{1}{2}x\n", reason)) << reason;
  // Until it is finished, the output may not show in the folder under any name, not even a
  // temporary one.
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(OutputFinish(false, reason), OutputEnd::written) << reason;
  EXPECT_EQ(prep_test::ReadFile(name), "{1}{2}x\n");
  // Exactly one entry means that no working file stays behind beside the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(OutputFile, RefusesANameTakenWhileItWasWritten) {
  const fs::path folder = Folder();
  const std::string name = (folder / "film.sub").string();
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("mine\n", reason));
  // The name was free at OutputOpen and is taken now, so the check has to happen when finishing.
  // The false passed there forbids replacing.
  prep_test::WriteFile(name, "theirs\n");
  EXPECT_EQ(OutputFinish(false, reason), OutputEnd::exists);
  EXPECT_EQ(prep_test::ReadFile(name), "theirs\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(OutputFile, CountsADanglingLinkAsTaken) {
  const fs::path folder = Folder();
  // The link's target does not exist. A test that follows links would call the name free, although
  // a file cannot be created there without going through the link.
  fs::create_symlink(folder / "nowhere", folder / "film.sub");
  EXPECT_TRUE(OutputNameTaken((folder / "film.sub").string()));
  EXPECT_FALSE(OutputNameTaken((folder / "other.sub").string()));
}

TEST(OutputFile, ReplacesWhenAskedKeepingTheOldMode) {
  const fs::path folder = Folder();
  const std::string name = (folder / "film.sub").string();
  prep_test::WriteFile(name, "old\n");
  // 0600 differs from the mode a new file usually gets, so finding it afterwards shows that it was
  // carried over.
  chmod(name.c_str(), 0600);
  std::string reason;
  ASSERT_TRUE(OutputOpen(name, reason)) << reason;
  ASSERT_TRUE(OutputWrite("new\n", reason));
  EXPECT_EQ(OutputFinish(true, reason), OutputEnd::written) << reason;
  EXPECT_EQ(prep_test::ReadFile(name), "new\n");
  struct stat status;
  ASSERT_EQ(stat(name.c_str(), &status), 0);
  // The mask removes the file type, which st_mode holds beside the permission bits.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(OutputFile, DiscardedLeavesNothing) {
  const fs::path folder = Folder();
  std::string reason;
  ASSERT_TRUE(OutputOpen((folder / "film.sub").string(), reason));
  ASSERT_TRUE(OutputWrite("half", reason));
  OutputDiscard();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(OutputFile, NamesTheSystemsReasonForAMissingFolder) {
  std::string reason;
  // The folder "no" is not created, so opening must fail at once and leave the system's own
  // message in reason.
  EXPECT_FALSE(OutputOpen((Folder() / "no" / "film.sub").string(), reason));
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
