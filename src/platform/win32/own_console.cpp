#include "platform/own_console.h"

#include <windows.h>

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
