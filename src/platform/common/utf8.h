#pragma once
// Telling UTF-8 text from legacy bytes, as both window layers do before they draw a string, and
// writing characters as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence that starts with `lead`, 0 when no sequence starts so.
size_t Utf8SequenceLength(uint8_t lead);

// The characters of `text` when it is valid UTF-8, at most `capacity` of them stored; a valid
// start of a sequence cut off by the end of the string is dropped. -1 when `text` is not UTF-8.
ptrdiff_t DecodeUtf8(std::string_view text, char32_t* characters, size_t capacity);

// Appends `code` to `text` in UTF-8; nothing for a code above U+10FFFF.
void AppendUtf8(std::string& text, char32_t code);

// The length of the longest prefix of `text` that is valid UTF-8 and ends with a whole sequence:
// `text.size()` exactly when all of it is.
size_t ValidUtf8Length(std::string_view text);
