#pragma once
// Text for the user on a standard handle. A program of the Windows subsystem started from a
// console has no standard handles of its own unless they were redirected; it writes to its
// parent's console then, and started from Explorer, nowhere.

#include <windows.h>

#include <string_view>

// Writes UTF-8 `text` to STD_OUTPUT_HANDLE or STD_ERROR_HANDLE: as UTF-16 to a console, as the
// bytes themselves to a file or pipe.
void WriteToStandardHandle(DWORD which, std::string_view text);

// Makes the C runtime's stdout and stderr carry the program's bytes as they are, UTF-8 with LF
// line ends as on Linux, and lets a console show them: its output code page is UTF-8 until the
// program ends.
void PrepareStandardOutput();
