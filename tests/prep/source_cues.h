#pragma once
// The cues of a decoded subtitle file as a viewer should see them, for the viewer's properties:
// found by the readers, their text as the plain-text stage gives it. The readers are held to the
// fixtures' entries elsewhere; this serves to hold the screen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/viewer.h"

namespace prep_test {

// `text`'s cues, times in ms; MicroDVD frames at the file's header rate, else at
// `framesPerSecond`.
std::vector<viewer::SourceCue> SourceCuesOf(std::string_view text, int32_t framesPerSecond);

// For each cue, whether it has the screen to itself in the source: a span of its own that no
// other cue's span meets.
std::vector<bool> CuesAlone(const std::vector<viewer::SourceCue>& cues);

}  // namespace prep_test
