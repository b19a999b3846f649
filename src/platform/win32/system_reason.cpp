/*
 * Turns a Windows error number into text for the user, or into the number itself when no text
 * results.
 */
#include "platform/win32/system_reason.h"

#include "platform/win32/utf16.h"

std::string SystemReason(DWORD error) {
  wchar_t message[512];
  DWORD units = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               error, 0, message, static_cast<DWORD>(std::size(message)), nullptr);
  while (units > 0 && (message[units - 1] == L'\r' || message[units - 1] == L'\n' ||
                       message[units - 1] == L' ' || message[units - 1] == L'.')) {
    --units;
  }
  // Three bytes for each UTF-16 unit, 1536 for 512, so the conversion cannot run out of room.
  char utf8[sizeof message * 3 / sizeof message[0]];
  const size_t bytes = ToUtf8(message, units, utf8, sizeof utf8);
  if (bytes == 0) return "error " + std::to_string(error);
  return {utf8, bytes};
}
