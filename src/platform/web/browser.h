#pragma once
// What the page's side of the layer (kestrova_layer.js) does for the C++ side: the canvas, its
// fonts, and the wait in which the program's loop is suspended.

#include <cstdint>

extern "C" {

// Opens the canvas as the window; 1 when it opened, else 0 with the reason in `reason`.
int kestrova_open_canvas(int width, int height, const char* caption, char* reason, int capacity);
void kestrova_close_canvas();

// Fills the whole canvas with the colour.
void kestrova_fill(int red, int green, int blue);
// Draws the glyph `character` in the layer's font `font`: its pen `along` the text and its
// baseline `baseline` below the reference point (x, y), the text turned `degrees`
// counter-clockwise about that point; with an `underline` thickness above 0, a line that thick
// that far under the baseline along the glyph's `advance`.
void kestrova_draw_glyph(int font, uint32_t character, int x, int y, int degrees, int along,
                         int baseline, int advance, int underline, int red, int green, int blue);

// The advance of `character` in the layer's font `font`, in whole pixels.
int kestrova_glyph_advance(int font, uint32_t character);
// Whether the page embeds a face of `family`.
int kestrova_has_family(const char* family);
// The ascent, descent and units per em of the embedded face of `family` nearest to `weight`
// and `italic`, into extent[0..2]; 0 when the page embeds none.
int kestrova_face_extent(const char* family, int weight, int italic, int32_t* extent);
// Makes the layer's font `index` that face, its em `emPixels` pixels.
void kestrova_open_font(int index, const char* family, int weight, int italic, double emPixels);
void kestrova_close_fonts();

// Suspends the program until the page queues an event or `milliseconds` have passed (without
// end when negative): 1 when an event came.
int kestrova_wait(double milliseconds);
// The oldest event queued: 1 for a key press, with its key and code names (as the browser
// gives them) and its modifiers (keyShift, keyCtrl, keyAlt, keyAltGraph), 2 for the close
// button, 0 when none waits.
int kestrova_take_event(char* key, int keyCapacity, char* code, int codeCapacity,
                        int32_t* modifiers);
}
