#pragma once
// Small pieces of the tool's sentences.

#include <string>
#include <string_view>

// "1 entry", "3 entries".
std::string Counted(int count, std::string_view one, std::string_view many);
