#pragma once
// How the window reads the program's bytes: UTF-8 when a string is valid UTF-8, otherwise the
// legacy Windows code page of the user's language. Typed characters go the other way.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The iconv name of the legacy code page for a locale name such as "cs_CZ.UTF-8": "CP1250".
std::string_view LegacyCodePageFor(std::string_view locale);

// The environment's locale for characters: LC_ALL, LC_CTYPE or LANG, the first that is set.
std::string_view LocaleName();

// Picks the code page from the environment's locale; called once at start-up.
void CodePageStartUp();

// The characters of `text` as drawn, at most `capacity` of them: UTF-8 when the whole string is
// valid UTF-8 (a sequence cut short at its very end is dropped), else the legacy code page.
size_t DecodeForDrawing(std::string_view text, char32_t* characters, size_t capacity);

// The single-byte codes of typed UTF-8 text in the legacy code page; characters that the code
// page lacks give nothing.
size_t EncodeTypedText(std::string_view utf8, uint8_t* codes, size_t capacity);
