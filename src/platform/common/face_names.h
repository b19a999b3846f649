#pragma once
// The window's face slots, and the faces it fills them from when it opens, in this order.

#include <string_view>

inline constexpr int faceSlotCount = 15;

inline constexpr std::string_view readerFaceNames[] = {
    "Courier New", "System", "MS Sans Serif", "Times New Roman", "Arial", "Lucida Console"};
