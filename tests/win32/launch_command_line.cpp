// Runs a program with exactly the command line given, as Explorer or PowerShell builds it, and
// ends with its exit code. The line comes as the hexadecimal of its UTF-8 bytes, so that no rule
// of this program's own command line touches it. With --own-console first, a console program
// gets a console of its own, as Explorer starts one; otherwise it shares this one's handles.

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  const bool ownConsole = argc == 3 && std::wcscmp(argv[1], L"--own-console") == 0;
  if (argc != 2 && !ownConsole) return 125;
  std::string line;
  for (const wchar_t* digit = argv[argc - 1]; digit[0] != L'\0' && digit[1] != L'\0'; digit += 2) {
    const wchar_t pair[3] = {digit[0], digit[1], L'\0'};
    line += static_cast<char>(std::wcstol(pair, nullptr, 16));
  }
  std::wstring wide(line.size() + 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, !ownConsole,
                      ownConsole ? CREATE_NEW_CONSOLE : 0, nullptr, nullptr, &startup, &started))
    return 126;
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  return static_cast<int>(code);
}
