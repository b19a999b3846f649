#pragma once
// How the window reads the program's bytes: UTF-8 when a string is valid UTF-8, otherwise the
// system's ANSI code page.

#include <cstddef>
#include <string_view>

// The UTF-16 text of `text` as drawn, at most `capacity` units of it: UTF-8 when the whole
// string is valid UTF-8 (a sequence cut short at its very end is dropped), else the ANSI code
// page.
size_t WideTextFor(std::string_view text, wchar_t* wide, size_t capacity);
