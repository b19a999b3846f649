#pragma once
// How a subtitle's text is laid out in the window.

#include <string_view>

// Draws `text` in the current style as one or two centred lines: split at the first "|" (a
// leading "|" is text), each cut to 55 characters.
void DrawSubtitle(std::string_view text);
