#pragma once
// fontconfig started and stopped for finding the faces: quiet where the user has no writable
// cache folder, as finding a face needs no cache that outlives the run.

// Loads fontconfig's configuration and fonts, unless they are loaded already. Where none of its
// cache folders can be written, the caches it makes go to a temporary folder, removed again
// once the fonts are loaded.
void StartFontconfig();

// Frees fontconfig's state.
void StopFontconfig();
