#pragma once
// The share of its span that a cue is seen for where others crowd the reader's two lines: what
// convert keeps each cue on screen for, and what the tests' viewer holds its files to.

#include <cstdint>

struct Share {
  int64_t numerator;
  int64_t denominator;
};

// Nine tenths: a cue may give way to others for a tenth of its span.
inline constexpr Share shareOnScreen{9, 10};
