#pragma once
// Where things stand in the reader window, in one place.

#include <cstddef>
#include <cstdint>

#include "platform/graph.h"

inline constexpr uint16_t readerWidth = 470;
inline constexpr uint16_t readerHeight = 70;

// The time label: face slot 0 at normal weight, a 16-pixel cell, its cell ending
// `labelMargin` + 1 pixels inside the right and bottom edges.
inline constexpr uint16_t labelFont = FontNumber({0, 0, false, false});
inline constexpr uint16_t labelSize = 2;
inline constexpr int labelMargin = 5;

// Subtitles: face slot 4 in bold, a 20-pixel cell; one or two centred lines of at most
// `subtitleLineCapacity` characters, their tops at these rows.
inline constexpr uint16_t subtitleFont = FontNumber({4, 1, false, false});
inline constexpr uint16_t subtitleSize = 20;
inline constexpr size_t subtitleLineCapacity = 55;
inline constexpr int16_t lineOneTop = 10;
inline constexpr int16_t lineTwoTop = 32;
