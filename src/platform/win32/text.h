#pragma once
// How the window reads the program's bytes: UTF-8 when a string is valid UTF-8, otherwise the
// system's ANSI code page (DecodeForDrawing, platform/drawn_text.h); and how wide it draws them.

#include <windows.h>

#include <cstddef>
#include <string_view>

// The UTF-16 text of `text` as drawn, at most `capacity` units of it.
size_t WideTextFor(std::string_view text, wchar_t* wide, size_t capacity);

// Fills `advances` with the advance of each of the `count` units of `wide` in the font selected
// into `dc`, and returns their sum: no kerning, so widths add up character by character.
int AdvanceSum(HDC dc, const wchar_t* wide, size_t count, INT* advances);
