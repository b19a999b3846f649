#include "platform/win32/reader_path.h"

#include <windows.h>

#include <iterator>

bool ReaderPath(wchar_t (&path)[pathUnits]) {
  const DWORD length = GetModuleFileNameW(nullptr, path, pathUnits);
  if (length == 0 || length >= pathUnits) return false;
  DWORD folderEnd = length;
  while (folderEnd > 0 && path[folderEnd - 1] != L'\\') --folderEnd;
  constexpr wchar_t reader[] = L"kestrova.exe";
  if (folderEnd + std::size(reader) > pathUnits) return false;
  for (size_t i = 0; i < std::size(reader); ++i) path[folderEnd + i] = reader[i];
  return true;
}
