#pragma once
// Splitting a command line that arrives as one string into its words, by the rules Windows
// programs read their command line with, so that what Explorer, cmd and PowerShell pass arrives
// as they meant it.

#include <cstddef>
#include <span>
#include <string_view>

// Splits `commandLine` as Windows' CommandLineToArgvW does. The program's own name comes first
// and ends at the first blank or tab, or, when the line begins with a double quote, at the next
// one. The other words are parted by blanks and tabs outside double-quoted stretches; a run of
// backslashes is halved before a double quote and escapes it when odd, and is kept as it stands
// anywhere else; two double quotes inside a stretch are one and close it. An apostrophe is a
// letter. The words' bytes go to `storage`, which holds at least commandLine.size() bytes, and
// views of them to `words`. Returns the number of words stored; an empty line has none.
size_t SplitCommandLine(std::string_view commandLine, char* storage,
                        std::span<std::string_view> words);
