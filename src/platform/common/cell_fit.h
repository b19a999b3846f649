#pragma once
// How large a face is drawn so that its glyphs fit the character cell, alike on the layers that
// size fonts themselves: the face's ascent and descent, each rounded up to whole pixels, add up
// to at most the cell height.

// The face's ascent and descent in font units, as the renderer lays out lines with them.
struct FaceExtent {
  long ascent = 0;
  long descent = 0;
  long unitsPerEm = 0;
};

// `units` at `resolution` pixels to the inch and one point to the em, rounded up to whole pixels.
int PixelsUp(long units, unsigned resolution, long unitsPerEm);

// The largest resolution, at one point to the em, at which the face fits a cell `cellHeight`
// pixels high: the em is resolution / 72 pixels. Whole point sizes step too coarsely, so the
// search runs in steps of 1/72 pixel. 0 for a face without a usable extent.
unsigned CellFitResolution(const FaceExtent& extent, int cellHeight);
