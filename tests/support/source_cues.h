#pragma once
// The cues of a subtitle file as a viewer reads them, for the viewer to hold a converted file
// against: a small reader of its own of SubRip, WebVTT and MicroDVD, which shares nothing with
// kestrova-prep's readers. It reads the plain forms of each and takes its text as a viewer sees it:
// tags and style codes left out, WebVTT's entities read, control characters dropped.
//
// SubRip and WebVTT: a cue is a time line ("START --> END", anything after END, minutes and
// seconds of one or two digits) and the lines
// under it up to a blank line or the next time line; a SubRip cue's last line of digits right
// above a time line is that cue's number. Every other line is no cue's. MicroDVD:
// "{start}{end}text" lines, "|" between the text's lines, "{start}{}text" a cue that ends where the
// next begins, at most 5 s and at least its reading time (a second, 17 bytes a second) after its
// start; a "{1}{1}RATE" (frames 0 or 1) first among the lines of frames names the rate the frames
// were made at. A file is MicroDVD when more of its lines are in that form than hold "-->", WebVTT
// when it begins with "WEBVTT", else SubRip.

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/viewer.h"

namespace viewer {

struct SourceFile {
  std::vector<SourceCue> cues;
  // Lines that may be cues but that the viewer does not read plainly: a time line whose times,
  // written in the characters of times, it cannot read ("1:02.5", "00:75:00,000"), MicroDVD
  // frames in another notation than decimal ("$1F", "0x1F", "%101", "&17") or of more than 15
  // digits, a rate it does not know ("23.97"), a "{1}{1}RATE" line below the first line of
  // frames (a header out of its place, or a cue). Where there are any, what the file's cues are
  // is not the viewer's to say. A line whose arrow stands between words is text; a group of
  // other characters is no frame.
  size_t doubtfulLines = 0;
};

// `text` (UTF-8) read: times in ms, MicroDVD frames at the file's rate, else at `frameRate`.
SourceFile ReadSourceFile(std::string_view text, int32_t frameRate);

}  // namespace viewer
