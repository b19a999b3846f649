#pragma once
// The legacy encoding of a file that is not UTF-8, chosen by how each candidate reads its
// non-ASCII bytes, with uchardet's guess as one piece of evidence.

#include <string>
#include <string_view>

#include "prep/decode/text_decoding.h"

// Decides the encoding of `bytes` among the Windows pages, KOI8-R/U and the Chinese, Japanese
// and Korean ones, fills `decision` (basis `guessed`) and appends the text to `utf8`; false when
// no candidate reads the bytes.
bool DecodeByGuess(std::string_view bytes, EncodingDecision& decision, std::string& utf8);
