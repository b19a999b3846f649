#include "platform/own_console.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

#include "platform/win32/reader_path.h"
#include "platform/win32/system_reason.h"
#include "platform/win32/utf16.h"

// Explorer starts a console program in a console made for it; from cmd, PowerShell or a script
// it shares theirs.
bool ConsoleIsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

namespace {

// Shift, Ctrl, Alt and the locks on their own are not the key the user was asked for.
bool IsModifier(WORD key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL ||
         key == VK_NUMLOCK || key == VK_SCROLL || key == VK_LWIN || key == VK_RWIN;
}

}  // namespace

bool WaitForEnter() {
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return false;
  // Keys pressed while the program worked were not the answer.
  FlushConsoleInputBuffer(input);
  bool enter = false;
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (record.EventType != KEY_EVENT || !key.bKeyDown || IsModifier(key.wVirtualKeyCode)) continue;
    enter = key.wVirtualKeyCode == VK_RETURN;
    break;
  }
  CloseHandle(input);
  return enter;
}

bool StartReader(std::string_view file, std::string& reason) {
  static wchar_t path[pathUnits];
  static wchar_t wideFile[pathUnits];
  static wchar_t commandLine[2 * pathUnits + 8];
  if (!ReaderPath(path) || !ToUtf16(file, wideFile, pathUnits)) {
    reason = "its name cannot be passed to it";
    return false;
  }
  // Neither a path nor a file name can hold a double quote.
  _snwprintf(commandLine, std::size(commandLine), L"\"%ls\" \"%ls\"", path, wideFile);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Detached: the reader has a window of its own and must not keep this console open.
  if (!CreateProcessW(path, commandLine, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &started)) {
    reason = SystemReason(GetLastError());
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}
