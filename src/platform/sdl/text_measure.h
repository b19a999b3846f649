#pragma once
// Text widths as the window draws them: the characters decoded for drawing, their advances
// summed. Needs no window, only the faces.

#include <SDL_ttf.h>

#include <cstddef>
#include <string_view>

int GlyphAdvance(TTF_Font* font, char32_t character);

// The sum of the advances: kerning is not applied, so widths add up glyph by glyph.
int AdvanceSum(TTF_Font* font, const char32_t* text, size_t count);

// The width of `text` in pixels: decoded as the window decodes it, then AdvanceSum.
int TextWidth(TTF_Font* font, std::string_view text);
