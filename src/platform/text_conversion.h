#pragma once
// Legacy text read as UTF-8 by the system's own converter: for kestrova-prep, which decides the
// code page itself and only asks the system to apply it.

#include <cstdint>
#include <string>
#include <string_view>

// Appends `bytes`, read in the Windows code page `codePage` (1250 to 1258, 874, 932, 936, 949,
// 950, 20866 for KOI8-R, 21866 for KOI8-U, 54936 for GB18030), to `utf8`; false when the system
// cannot convert that code page or a byte sequence is not valid in it.
bool ConvertCodePageToUtf8(uint16_t codePage, std::string_view bytes, std::string& utf8);
