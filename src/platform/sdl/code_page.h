#pragma once
// How the window reads the program's bytes: UTF-8 when a string is valid UTF-8, otherwise the
// legacy Windows code page of the user's language. Typed characters go the other way.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/drawn_text.h"

// The iconv name of the legacy code page for a locale name such as "cs_CZ.UTF-8": "CP1250".
std::string_view LegacyCodePageFor(std::string_view locale);

// The single-byte codes of typed UTF-8 text in the legacy code page; characters that the code
// page lacks give nothing.
size_t EncodeTypedText(std::string_view utf8, uint8_t* codes, size_t capacity);
