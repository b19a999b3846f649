/*
 * Sends UTF-8 text to a standard handle, falling back to the parent process's console when that
 * handle is unusable. Consoles get UTF-16 in blocks, everything else the unchanged bytes; a failed
 * write silently drops the rest. Separately, the C runtime's streams are switched to binary and
 * the console's output code page to UTF-8, with the former page restored at exit.
 */
#include "platform/win32/console.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace {

HANDLE parentConsole = INVALID_HANDLE_VALUE;  // opened once, on the first write
UINT consoleCodePage = 0;                     // the console's own, given back at the end

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

HANDLE ParentConsole() {
  // Attaching comes first, as CONOUT$ names the console the process is attached to. Later calls
  // reuse the handle.
  if (!Usable(parentConsole) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    parentConsole =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  }
  return parentConsole;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // The mode itself is not needed: the query fails for files and pipes, which tells them from a
  // console.
  return GetConsoleMode(handle, &mode) != 0;
}

void WriteToConsole(HANDLE console, std::string_view text) {
  constexpr size_t blockUnits = 1024;
  wchar_t wide[blockUnits];
  // Blocks end between characters: never inside a UTF-8 sequence.
  while (!text.empty()) {
    // 1024 bytes always fit the buffer, since UTF-8 never takes fewer bytes than UTF-16 takes
    // units. If a two-byte character starts at byte 1023, byte 1024 is a continuation, so the
    // block shrinks to 1023 bytes.
    size_t size = text.size() < blockUnits ? text.size() : blockUnits;
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(size), wide,
                                          static_cast<int>(blockUnits));
    DWORD written = 0;
    if (units <= 0 || !WriteConsoleW(console, wide, static_cast<DWORD>(units), &written, nullptr)) {
      return;
    }
    text.remove_prefix(size);
  }
}

void WriteBytes(HANDLE handle, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD size = text.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(text.size());
    // A write may take only part of the text, so the loop goes on from `written`; zero progress
    // ends it.
    if (!WriteFile(handle, text.data(), size, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

void GiveBackCodePage() {
  SetConsoleOutputCP(consoleCodePage);
}

}  // namespace

void WriteToStandardHandle(DWORD which, std::string_view text) {
  HANDLE handle = GetStdHandle(which);
  if (!Usable(handle)) handle = ParentConsole();
  if (!Usable(handle)) return;
  if (IsConsole(handle)) {
    WriteToConsole(handle, text);
  } else {
    WriteBytes(handle, text);
  }
}

void PrepareStandardOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (!IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) && !IsConsole(GetStdHandle(STD_ERROR_HANDLE))) {
    return;
  }
  consoleCodePage = GetConsoleOutputCP();
  // The exit handler is registered only if the page really changed.
  if (consoleCodePage == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  std::atexit(GiveBackCodePage);
}
