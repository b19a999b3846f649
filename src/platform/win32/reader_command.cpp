#include "platform/reader_command.h"

#include <windows.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/common/terminal_text.h"
#include "platform/win32/reader_path.h"
#include "platform/win32/utf16.h"

namespace {

// Whether cmd and PowerShell both take `path` as a command without quotes: letters, digits and
// the few marks of a plain path.
bool Bare(const wchar_t* path) {
  for (; *path != L'\0'; ++path) {
    WORD type = 0;
    GetStringTypeW(CT_CTYPE1, path, 1, &type);
    const bool mark =
        *path < 0x80 && std::wstring_view(L"\\:._-~").find(*path) != std::wstring_view::npos;
    if (!mark && (type & (C1_ALPHA | C1_DIGIT)) == 0) return false;
  }
  return true;
}

std::string Utf8Of(const wchar_t* wide) {
  static char utf8[3 * pathUnits];
  return std::string(utf8, ToUtf8(wide, wcslen(wide), utf8, sizeof utf8));
}

// The reader as a command: its path as it stands, else its short form, which holds no blanks,
// where that is bare; else quoted, as cmd takes it (PowerShell wants "& " before it then).
std::string ReaderCommand(wchar_t (&path)[pathUnits]) {
  if (Bare(path)) return Utf8Of(path);
  static wchar_t shortPath[pathUnits];
  const DWORD length = GetShortPathNameW(path, shortPath, pathUnits);
  if (length > 0 && length < pathUnits && Bare(shortPath)) return Utf8Of(shortPath);
  return '"' + Utf8Of(path) + '"';
}

// Inside double quotes cmd still expands %…% and PowerShell $… and `, and PowerShell takes its
// typographic double quotes for plain ones.
bool QuotableInBothShells(std::string_view file) {
  for (const std::string_view changed : {"%", "$", "`", "\"", "\u201C", "\u201D", "\u201E"})
    if (file.find(changed) != std::string_view::npos) return false;
  return Escaped(file) == file;
}

}  // namespace

std::string ReaderCommandLine(std::string_view file, int32_t frameRate) {
  static wchar_t path[pathUnits];
  if (!QuotableInBothShells(file) || !ReaderPath(path)) return {};
  return ReaderCommand(path) + " \"" + std::string(file) + "\" " + std::to_string(frameRate);
}
