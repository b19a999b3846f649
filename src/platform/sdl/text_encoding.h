#pragma once
// Re-encoding subtitle text to UTF-8, for kestrova-prep: the code page guessed by uchardet or
// named by the user, converted by iconv.

#include <string>
#include <string_view>

// The code page uchardet takes `bytes` for, as an iconv name ("WINDOWS-1250"); empty when it
// cannot tell.
std::string GuessCodePage(std::string_view bytes);

// `bytes` read in `codePage`, as UTF-8; false when iconv does not know the code page. A byte
// that the code page leaves undefined becomes U+FFFD.
bool ConvertToUtf8(std::string_view bytes, std::string_view codePage, std::string& utf8);
