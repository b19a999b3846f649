#pragma once
// Reading one file front to back, in blocks.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Opens an existing regular file for reading; false when it cannot be opened or read.
bool FileOpen(std::string_view name);
// Reads up to `capacity` bytes into `buffer`: the count read, 0 at the end, -1 on a read error.
ptrdiff_t FileRead(uint8_t* buffer, size_t capacity);
void FileClose();
