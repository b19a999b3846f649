#pragma once
// File names as the system calls take them.

#include <string_view>

// `name` as a C string in a buffer of the layer's own, or nullptr when no file can have it: too
// long for any path, or holding a NUL byte.
const char* AsFileName(std::string_view name);
