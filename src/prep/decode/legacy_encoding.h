#pragma once
// Legacy text read as UTF-8: the single-byte pages by tables of their own, so that every system
// reads them alike, the multi-byte ones by the system's converter.

#include <cstddef>
#include <string>
#include <string_view>

#include "prep/decode/text_decoding.h"

// True for the Windows pages 1250 to 1258 and KOI8-R/U.
bool IsSingleByte(TextEncoding encoding);

// The character that `byte` (0x80 or above) stands for in the single-byte page `page`; 0 where the
// page leaves it undefined.
char16_t SingleByteCharacter(TextEncoding page, uint8_t byte);

// Appends `bytes`, read in the legacy `encoding`, to `utf8`. False when a byte cannot be read in
// it, or would become a C1 control or U+FFFD; `offset` is then that of the byte (for a
// multi-byte encoding, of the start of its line), and `utf8` holds a part of the text.
bool AppendLegacyAsUtf8(std::string_view bytes, TextEncoding encoding, std::string& utf8,
                        size_t& offset);
