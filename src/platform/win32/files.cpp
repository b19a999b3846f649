#include "platform/files.h"

#include <windows.h>

#include <cstring>

namespace {

HANDLE openFile = INVALID_HANDLE_VALUE;

// The name as a C string; longer names cannot be opened through the ANSI calls anyway.
constexpr size_t nameCapacity = 4096;
char nameBuffer[nameCapacity];

}  // namespace

// A directory does not open without backup semantics; a device (CON, NUL, a port) opens but is
// no subtitle file.
bool FileOpen(std::string_view name) {
  if (name.size() >= nameCapacity || name.find('\0') != std::string_view::npos) return false;
  std::memcpy(nameBuffer, name.data(), name.size());
  nameBuffer[name.size()] = '\0';
  const HANDLE file = CreateFileA(nameBuffer, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
