/*
 * Converts strings between UTF-8 and UTF-16 in the caller's buffers, refusing malformed UTF-8 but
 * replacing malformed UTF-16.
 */
#include "platform/win32/utf16.h"

#include <windows.h>

#include <climits>

bool ToUtf16(std::string_view utf8, wchar_t* wide, size_t capacity) {
  if (capacity == 0 || utf8.size() >= capacity || utf8.find('\0') != std::string_view::npos) {
    return false;
  }
  // MultiByteToWideChar fails on a length of zero, so the empty string is ended here.
  if (utf8.empty()) {
    wide[0] = L'\0';
    return true;
  }
  // No more units than bytes, so the size check above keeps room for the NUL.
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide, static_cast<int>(capacity - 1));
  if (units <= 0) return false;
  wide[units] = L'\0';
  return true;
}

size_t ToUtf8(const wchar_t* wide, size_t count, char* utf8, size_t capacity) {
  if (count == 0 || count > INT_MAX || capacity > INT_MAX) return 0;
  // With an explicit count Windows adds no NUL, so the caller must go by the returned length.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), utf8,
                                        static_cast<int>(capacity), nullptr, nullptr);
  return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}
