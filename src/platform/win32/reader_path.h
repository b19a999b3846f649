#pragma once
// Where kestrova-prep finds the reader: kestrova.exe in its own folder.

#include <cstddef>

inline constexpr size_t pathUnits = 32768;  // the longest path Windows takes

// kestrova.exe beside this program, as a wide path; false when the path does not fit.
bool ReaderPath(wchar_t (&path)[pathUnits]);
