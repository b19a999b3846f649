#pragma once
// The program's UTF-8 strings as Windows' wide calls take them, and back.

#include <cstddef>
#include <string_view>

// `utf8` as a NUL-terminated UTF-16 string in `wide`, which holds `capacity` units; false when
// it is not valid UTF-8, holds a NUL, or does not fit.
bool ToUtf16(std::string_view utf8, wchar_t* wide, size_t capacity);

// `wide` (`count` units) as UTF-8 in `utf8`, which holds `capacity` bytes; the byte count, 0 when
// it does not fit. A lone surrogate becomes U+FFFD.
size_t ToUtf8(const wchar_t* wide, size_t count, char* utf8, size_t capacity);
