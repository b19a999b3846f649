#pragma once
// Splitting a command line that arrives as one string into its words.

#include <cstddef>
#include <span>
#include <string_view>

// Splits `commandLine` at blanks and control characters outside quoted stretches ("..." or
// '...'); the quotes themselves are dropped, and two like quotes in a row stand for nothing.
// The words' bytes go to `storage`, which holds at least commandLine.size() bytes, and views of
// them to `words`, the program's own name first. Returns the number of words stored.
size_t SplitCommandLine(std::string_view commandLine, char* storage,
                        std::span<std::string_view> words);
