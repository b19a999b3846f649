#pragma once
// Whole numbers as written in subtitle files and the frame-rate argument.

#include <cstdint>
#include <string_view>

// Blanks and tabs, an optional sign, an optional base prefix ("$", "0x", "0X" hexadecimal,
// "%" binary, "&" octal), then digits and nothing else. Decimal values must fit in 32 signed
// bits; prefixed ones may use all 32 bits, read as two's complement. False when malformed.
bool ParseNumber(std::string_view text, int32_t& value);
