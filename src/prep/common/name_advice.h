#pragma once
// The reader's name test, explained.

#include <string>
#include <string_view>

// Why the reader refuses `name`, in plain words; empty when the name passes.
std::string NameTestFailure(std::string_view name);
