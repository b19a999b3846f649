// kestrova-prep's output files on Windows, under Wine: whole or not at all, under names in any
// script.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder named after the process id, so test processes running side by
// side do not share one. SetUp removes the folder first because a run that was cut short can leave
// one under an id Windows later reuses.
class Win32OutputFile : public testing::Test {
 protected:
  void SetUp() override {
    // The digits go through u8string() because a char8_t literal joins only with a char8_t string,
    // and the path then decodes the whole name as UTF-8.
    folder = fs::current_path() / (u8"kestrova-výstup-映画-" +
                                   fs::path(std::to_string(GetCurrentProcessId())).u8string());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Name(const char8_t* leaf) const {
    const std::u8string name = (folder / leaf).u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
  }
  static std::string Read(const std::string& name) {
    // The cast makes the path decode the name as UTF-8; plain char would be taken in the native
    // narrow encoding. A file that cannot be opened reads as "".
    std::ifstream in(fs::path(reinterpret_cast<const char8_t*>(name.c_str())), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t Entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
  }
  static OutputEnd Write(const std::string& name, std::string_view bytes, bool replace) {
    std::string reason;
    EXPECT_TRUE(OutputOpen(name, reason)) << reason;
    EXPECT_TRUE(OutputWrite(bytes, reason)) << reason;
    const OutputEnd end = OutputFinish(replace, reason);
    // Holds for OutputEnd::exists too: a taken name is reported by the result alone, with no
    // reason.
    EXPECT_TRUE(reason.empty()) << reason;
    return end;
  }

  fs::path folder;
};

TEST_F(Win32OutputFile, AppearsWholeUnderItsNameAndVisible) {
  const std::string name = Name(u8"Příliš.sub");
  EXPECT_FALSE(OutputNameTaken(name));
  EXPECT_EQ(Write(name, "{1}{2}a\n", false), OutputEnd::written);
  EXPECT_TRUE(OutputNameTaken(name));
  EXPECT_EQ(Read(name), "{1}{2}a\n");
  EXPECT_EQ(Entries(), 1u) << "the temporary is left behind";
  const std::wstring wide = (folder / u8"Příliš.sub").wstring();
  // A missing file fails here as well, since INVALID_FILE_ATTRIBUTES has the hidden bit set.
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(Win32OutputFile, RefusesATakenNameWithoutReplaceAndLeavesItAlone) {
  const std::string name = Name(u8"taken.sub");
  EXPECT_EQ(Write(name, "old", false), OutputEnd::written);
  EXPECT_EQ(Write(name, "new", false), OutputEnd::exists);
  EXPECT_EQ(Read(name), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(Win32OutputFile, ReplacesKeepingTheAttributesOfTheFileItReplaces) {
  const std::string name = Name(u8"kept.sub");
  EXPECT_EQ(Write(name, "old", false), OutputEnd::written);
  const std::wstring wide = (folder / u8"kept.sub").wstring();
  // Asserted, because the attribute check after the replacement means nothing unless the old file
  // really was hidden.
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(Write(name, "new", true), OutputEnd::written);
  EXPECT_EQ(Read(name), "new");
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(Win32OutputFile, ReplaceWritesANameThatIsFree) {
  EXPECT_EQ(Write(Name(u8"free.sub"), "x", true), OutputEnd::written);
  EXPECT_EQ(Read(Name(u8"free.sub")), "x");
}

TEST_F(Win32OutputFile, DiscardLeavesNothing) {
  std::string reason;
  ASSERT_TRUE(OutputOpen(Name(u8"dropped.sub"), reason));
  ASSERT_TRUE(OutputWrite("half", reason));
  OutputDiscard();
  // Neither the final name nor a temporary may remain after the discard.
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(Win32OutputFile, AMissingFolderGivesTheSystemsReason) {
  std::string reason;
  EXPECT_FALSE(OutputOpen(Name(u8"no such folder/x.sub"), reason));
  EXPECT_FALSE(reason.empty());
  // Windows ends its message texts with a full stop and a line break, so both must have been cut
  // off. An empty reason would pass this line, hence the check before it.
  EXPECT_FALSE(reason.ends_with('.') || reason.ends_with('\n')) << reason;
}

}  // namespace
