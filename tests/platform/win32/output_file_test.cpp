// kestrova-prep's output files on Windows, under Wine: whole or not at all, under names in any
// script.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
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

// The name a run on this computer gives its temporary: "~kestrova-prep-COMPUTER-PID-0.tmp".
std::wstring TemporaryOf(DWORD process) {
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  EXPECT_TRUE(GetComputerNameW(computer, &size));
  std::wstring kept;
  for (DWORD i = 0; i < size; ++i) {
    if (iswalnum(computer[i]) || computer[i] == L'-') kept += computer[i];
  }
  return L"~kestrova-prep-" + kept + L"-" + std::to_wstring(process) + L"-0.tmp";
}

// A process number that no process has.
DWORD UnusedProcessId() {
  for (DWORD id = 400000;; id += 4) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) return id;
    if (process != nullptr) CloseHandle(process);
  }
}

// A run ended while it wrote (closed from the task manager, its console closed) leaves its
// temporary; the next run into that folder removes it, and only what runs that ended left.
TEST_F(Win32OutputFile, RemovesTheTemporariesOfEndedRunsOnly) {
  const DWORD gone = UnusedProcessId();
  const std::wstring left = TemporaryOf(gone);
  const std::wstring kept[] = {
      TemporaryOf(GetCurrentProcessId()), L"~kestrova-prep-notes.tmp",
      L"~kestrova-prep-ELSEWHERE-" + std::to_wstring(gone) + L"-0.tmp"};  // another computer's
  for (const std::wstring& name : {left, kept[0], kept[1], kept[2]}) {
    const HANDLE file = CreateFileW((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  EXPECT_EQ(Write(Name(u8"film.sub"), "x", false), OutputEnd::written);
  EXPECT_FALSE(fs::exists(folder / left)) << "the ended run's temporary is still there";
  for (const std::wstring& name : kept) EXPECT_TRUE(fs::exists(folder / name));
  EXPECT_EQ(Entries(), 4u);
}

}  // namespace
