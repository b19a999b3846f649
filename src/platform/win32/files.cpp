#include "platform/files.h"

#include <windows.h>

#include "platform/win32/utf16.h"

namespace {

HANDLE openFile = INVALID_HANDLE_VALUE;
// Longer than any path the wide calls accept.
constexpr size_t nameCapacity = 32768;
wchar_t wideName[nameCapacity];

}  // namespace

// A directory does not open without backup semantics; a device (CON, NUL, a port) opens but is
// no subtitle file.
bool FileOpen(std::string_view name) {
  if (!ToUtf16(name, wideName, nameCapacity)) return false;
  const HANDLE file = CreateFileW(wideName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    return false;
  }
  openFile = file;
  return true;
}

ptrdiff_t FileRead(uint8_t* buffer, size_t capacity) {
  const DWORD wanted = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
  DWORD count = 0;
  if (!ReadFile(openFile, buffer, wanted, &count, nullptr)) return -1;
  return static_cast<ptrdiff_t>(count);
}

void FileClose() {
  if (openFile == INVALID_HANDLE_VALUE) return;
  CloseHandle(openFile);
  openFile = INVALID_HANDLE_VALUE;
}
