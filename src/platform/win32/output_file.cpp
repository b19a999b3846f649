#include "platform/output_file.h"

#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

#include "platform/win32/system_reason.h"
#include "platform/win32/utf16.h"

namespace {

HANDLE temporary = INVALID_HANDLE_VALUE;
std::wstring temporaryName;
std::wstring finalName;

std::wstring WideName(std::string_view name) {
  std::wstring wide(name.size() + 1, L'\0');
  if (!ToUtf16(name, wide.data(), wide.size())) return {};
  wide.resize(wide.find(L'\0'));
  return wide;
}

// `name` with its folder: ReplaceFileW, Wine's at least, refuses a bare name in the current
// folder ("Directory name invalid"). As it is where the system cannot tell.
std::wstring FullName(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

// The folder part of `name`, with its last separator; empty for a name in the current folder.
std::wstring FolderOf(const std::wstring& name) {
  const size_t separator = name.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : name.substr(0, separator + 1);
}

std::string LastReason() {
  return SystemReason(GetLastError());
}

// The start of this computer's temporaries' names: "~kestrova-prep-COMPUTER-"; a process number
// and an attempt follow, then ".tmp". A folder on a share may be written from several computers,
// whose process numbers say nothing of one another.
std::wstring TemporaryPrefix() {
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  std::wstring kept;
  if (GetComputerNameW(computer, &size)) {
    for (DWORD i = 0; i < size; ++i) {
      if (iswalnum(computer[i]) || computer[i] == L'-') kept += computer[i];
    }
  }
  return L"~kestrova-prep-" + (kept.empty() ? std::wstring(L"host") : kept) + L"-";
}

// The process that named the temporary `name` this computer's way, or 0 for any other name.
DWORD WriterOf(std::wstring_view name, std::wstring_view prefix) {
  constexpr std::wstring_view end = L".tmp";
  if (!name.starts_with(prefix) || !name.ends_with(end)) return 0;
  name = name.substr(prefix.size(), name.size() - prefix.size() - end.size());
  const size_t dash = name.find(L'-');
  if (dash == 0 || dash > 10 || dash + 1 >= name.size() ||
      name.find_first_not_of(L"0123456789-") != std::wstring_view::npos ||
      name.find(L'-', dash + 1) != std::wstring_view::npos)
    return 0;
  uint64_t process = 0;
  for (const wchar_t digit : name.substr(0, dash))
    process = process * 10 + static_cast<uint64_t>(digit - L'0');
  return process <= MAXDWORD ? static_cast<DWORD>(process) : 0;
}

// True only when no process `id` runs: one that cannot be looked at may well run.
bool ProcessGone(DWORD id) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

// Removes the temporaries that runs on this computer left in `folder` when they were ended
// before they could: those whose process is gone.
void RemoveAbandonedTemporaries(const std::wstring& folder) {
  const std::wstring prefix = TemporaryPrefix();
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + prefix + L"*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD writer = WriterOf(found.cFileName, prefix);
    if (writer != 0 && writer != GetCurrentProcessId() &&
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && ProcessGone(writer)) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A hidden file of a name no one else uses, in the output's own folder so that it can take the
// output's name without a copy.
bool CreateTemporary(const std::wstring& folder, std::string& reason) {
  RemoveAbandonedTemporaries(folder);
  const std::wstring prefix = TemporaryPrefix();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporaryName = folder + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(attempt) + L".tmp";
    temporary = CreateFileW(temporaryName.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (temporary != INVALID_HANDLE_VALUE) return true;
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  reason = LastReason();
  temporaryName.clear();
  return false;
}

// Everything written reaches the disk, and the file is no longer hidden, before it takes the
// output's name.
bool Complete(std::string& reason) {
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  const bool done = FlushFileBuffers(temporary) &&
                    SetFileInformationByHandle(temporary, FileBasicInfo, &basic, sizeof basic);
  if (!done) reason = LastReason();
  CloseHandle(temporary);
  temporary = INVALID_HANDLE_VALUE;
  return done;
}

// Takes the place of the existing file, keeping its attributes (set again here, as not every
// ReplaceFileW keeps them); moves in when there is none.
bool Replace() {
  constexpr DWORD ignoreMerge = REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS;
  constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                   FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD attributes = GetFileAttributesW(finalName.c_str());
  if (ReplaceFileW(finalName.c_str(), temporaryName.c_str(), nullptr, ignoreMerge, nullptr,
                   nullptr)) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & keptAttributes) != 0) {
      SetFileAttributesW(finalName.c_str(), attributes & keptAttributes);
    }
    return true;
  }
  if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  return MoveFileExW(temporaryName.c_str(), finalName.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

bool OutputNameTaken(std::string_view name) {
  const std::wstring wide = WideName(name);
  if (wide.empty()) return false;
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  // There, but not to be looked at; any other failure (no such folder, a name no file can have)
  // is for OutputOpen to report.
  const DWORD error = GetLastError();
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

bool OutputOpen(std::string_view name, std::string& reason) {
  OutputDiscard();
  finalName = WideName(name);
  if (finalName.empty()) {
    reason = SystemReason(ERROR_INVALID_NAME);
    return false;
  }
  finalName = FullName(finalName);
  return CreateTemporary(FolderOf(finalName), reason);
}

bool OutputWrite(std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const DWORD size = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(temporary, bytes.data(), size, &written, nullptr) || written == 0) {
      reason = written == 0 && GetLastError() == ERROR_SUCCESS ? SystemReason(ERROR_DISK_FULL)
                                                               : LastReason();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Without `replace` the move refuses a name taken meanwhile, as the system decides it at once.
OutputEnd OutputFinish(bool replace, std::string& reason) {
  if (!Complete(reason)) {
    OutputDiscard();
    return OutputEnd::failed;
  }
  const bool moved =
      replace ? Replace()
              : MoveFileExW(temporaryName.c_str(), finalName.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  if (moved) {
    temporaryName.clear();
    return OutputEnd::written;
  }
  const DWORD error = GetLastError();
  OutputDiscard();
  if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
    return OutputEnd::exists;
  }
  reason = SystemReason(error);
  return OutputEnd::failed;
}

void OutputDiscard() {
  if (temporary != INVALID_HANDLE_VALUE) {
    CloseHandle(temporary);
    temporary = INVALID_HANDLE_VALUE;
  }
  if (!temporaryName.empty()) DeleteFileW(temporaryName.c_str());
  temporaryName.clear();
}
