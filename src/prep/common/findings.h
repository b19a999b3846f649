#pragma once
// What kestrova-prep finds in a file, as data: a kind, where it first occurs, how often, and the
// values it needs. One table turns each kind into its sentence.

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "prep/common/frame_rate.h"

enum class Severity : uint8_t { refused, note, opens };

// The lists findings are said in: a list says its first `listed` findings and then how many more
// there are, with the first said carrying `first` after its sentence. The counts of what went
// unsaid come just before the closing findings. convert says each kind of its report once,
// counted, and a refusal on its own, as it does the lines that head and end its report; a phrase
// is said within another finding.
#define KESTROVA_CHECK_LISTS(X)                                                 \
  X(refusedLines, 21, "; the reader stops here", "more line that would refuse", \
    "more lines that would refuse")                                             \
  X(rateHeaders, 5, "", "more frame-rate header", "more frame-rate headers")    \
  X(styleMarks, 5, "", "more style mark", "more style marks")                   \
  X(cutTexts, 5, "", "more cut text", "more cut texts")                         \
  X(cutLines, 5, "", "more cut display line", "more cut display lines")         \
  X(wideLines, 5, "", "more display line wider than the window",                \
    "more display lines wider than the window")                                 \
  X(order, 5, "", "more entry out of order or overlapping",                     \
    "more entries out of order or overlapping")                                 \
  X(wholeFile, std::numeric_limits<uint64_t>::max(), "", "", "")                \
  X(closing, std::numeric_limits<uint64_t>::max(), "", "", "")                  \
  X(convertReport, std::numeric_limits<uint64_t>::max(), "", "", "")            \
  X(convertRefusal, std::numeric_limits<uint64_t>::max(), "", "", "")           \
  X(phrase, std::numeric_limits<uint64_t>::max(), "", "", "")                   \
  X(convertHeading, std::numeric_limits<uint64_t>::max(), "", "", "")

// An entry that starts while another holds the screen, and what the reader then does with it.
#define KESTROVA_CHECK_WAITS \
  "starts at frame {a}, while the entry at line {b} (frames {c} to {d}) is still on screen; "
#define KESTROVA_CHECK_EARLY \
  "starts at frame {a}, before the entry at line {b} (frames {c} to {d}) starts; "
#define KESTROVA_CHECK_LATE \
  "the reader shows entries one after another, so this one appears late, at frame {d}"
#define KESTROVA_CHECK_FLASHES \
  "the reader shows entries one after another, so this one shows only for a single pass"

enum class CheckList : uint8_t {
#define KESTROVA_CHECK_LIST_ENUM(name, listed, first, one, many) name,
  KESTROVA_CHECK_LISTS(KESTROVA_CHECK_LIST_ENUM)
#undef KESTROVA_CHECK_LIST_ENUM
};

// Why a name fails the reader's name test: which of ".SUB" and ".TIT" stands too early.
#define KESTROVA_NAME_TOO_EARLY                                                                \
  ": the reader takes the first \".SUB\" or \".TIT\" (in any case) for the name's ending, so " \
  "it may occur nowhere before"

// Frames of a MicroDVD file re-timed for the reader, told by the last entry's end.
#define KESTROVA_RETIMED_FRAMES                                                                 \
  "re-timed the frames made at {a} fps for the reader at {b} fps: the last entry's end, frame " \
  "{c}, is frame {d}, "

// Each kind of both commands in one table: its severity and the list check counts it in, and
// its sentence for one and for several ("" for the same), in the order convert's report says
// them: first what was done to the times, then what was found in the cues. In the sentences {n}
// is the count, "[one|many]" the form for it, {line} the line of the first, {a}, {b} ... the
// kind's values, and {a|one|many} the value a with the noun's form for it.
#define KESTROVA_PREP_FINDINGS(X)                                                                  \
  X(framesFromTimes, note, convertReport, "frames from the times at {a} fps", "")                  \
  X(framesFromTimesByDefault, note, convertReport,                                                 \
    "frames from the times at {a} fps (the default; --fps to change)", "")                         \
  X(framesKept, note, convertReport,                                                               \
    "MicroDVD frames kept as they are, for the reader at {a} fps (no rate in the file; "           \
    "--from-fps names the one they were made at)",                                                 \
    "")                                                                                            \
  X(framesKeptAtTheirRate, note, convertReport,                                                    \
    "MicroDVD frames kept as they are: made at {a} fps, the rate the reader shows them at", "")    \
  X(retimedFrames, note, convertReport,                                                            \
    KESTROVA_RETIMED_FRAMES "{e} by the rounding to whole frames", "")                             \
  X(retimedFramesNearly, note, convertReport,                                                      \
    KESTROVA_RETIMED_FRAMES "less than 0.01 s off by the rounding to whole frames", "")            \
  X(retimedFramesExactly, note, convertReport, KESTROVA_RETIMED_FRAMES "at the same time", "")     \
  X(retimedForCopy, note, convertReport,                                                           \
    "every time × {a}/{b}, for a copy of the film at {b} fps: the last entry's end moves by {c}",  \
    "")                                                                                            \
  X(nulByte, note, convertReport, "dropped 1 NUL byte, at line {line} (offset {a})",               \
    "dropped {n} NUL bytes, the first at line {line} (offset {a})")                                \
  X(blankLine, note, convertReport, "dropped 1 blank line, at line {line}",                        \
    "dropped {n} blank lines, the first at line {line}")                                           \
  X(headerLine, note, convertReport, "dropped 1 header line, at line {line}",                      \
    "dropped {n} header lines, the first at line {line}")                                          \
  X(webVttBlock, note, convertReport,                                                              \
    "dropped 1 line of NOTE, STYLE and REGION blocks, at line {line}",                             \
    "dropped {n} lines of NOTE, STYLE and REGION blocks, the first at line {line}")                \
  X(cueNumber, note, convertReport, "dropped 1 cue number or identifier, at line {line}",          \
    "dropped {n} cue numbers or identifiers, the first at line {line}")                            \
  X(rateHeader, note, convertReport,                                                               \
    "read the {1}{1} frame-rate header ({a} fps), at line {line}",                                 \
    "read {n} {1}{1} frame-rate headers, the first ({a} fps) at line {line}")                      \
  X(emptyCue, note, convertReport, "dropped 1 cue without text, at line {line}",                   \
    "dropped {n} cues without text, the first at line {line}")                                     \
  X(unreadableLine, note, convertReport,                                                           \
    "dropped 1 line that cannot be read as a cue, at line {line}",                                 \
    "dropped {n} lines that cannot be read as a cue, the first at line {line}")                    \
  X(shortTimeFields, note, convertReport,                                                          \
    "read 1 time line whose minutes or seconds have one digit, at line {line}",                    \
    "read {n} time lines whose minutes or seconds have one digit, the first at line {line}")       \
  X(outOfRange, note, convertReport, "dropped 1 cue whose time is out of range, at line {line}",   \
    "dropped {n} cues whose times are out of range, the first at line {line}")                     \
  X(zeroLength, note, convertReport, "dropped 1 cue of zero length, at line {line}",               \
    "dropped {n} cues of zero length, the first at line {line}")                                   \
  X(beforeZero, note, convertReport, "dropped 1 cue that ends before time 0, at line {line}",      \
    "dropped {n} cues that end before time 0, the first at line {line}")                           \
  X(movedToZero, note, convertReport,                                                              \
    "moved 1 cue that starts before time 0 to 0, at line {line}",                                  \
    "moved {n} cues that start before time 0 to 0, the first at line {line}")                      \
  X(inverted, note, convertReport,                                                                 \
    "1 cue ends before it starts: taken as a slip of its end, it ends where the next cue "         \
    "begins, at most {a} s after its start and no sooner than its text is read, at line {line}",   \
    "{n} cues end before they start: taken as slips of their ends, each ends where the next cue "  \
    "begins, at most {a} s after its start and no sooner than its text is read, the first at "     \
    "line {line}")                                                                                 \
  X(noEndFrame, note, convertReport,                                                               \
    "1 cue holds no end frame (\"{}\"): it ends where the next cue begins, at most {a} s after "   \
    "its start and no sooner than its text is read, at line {line}",                               \
    "{n} cues hold no end frame (\"{}\"): each ends where the next cue begins, at most {a} s "     \
    "after its start and no sooner than its text is read, the first at line {line}")               \
  X(lengthened, note, convertReport,                                                               \
    "lengthened 1 cue shorter than a frame to one frame, at line {line}",                          \
    "lengthened {n} cues shorter than a frame to one frame, the first at line {line}")             \
  X(sorted, note, convertReport,                                                                   \
    "sorted 1 cue that starts before the cue above it, at line {line}",                            \
    "sorted {n} cues that start before the cue above them, the first at line {line}")              \
  X(sharedScreen, note, convertReport,                                                             \
    "1 cue on screen together with another: both shown in one two-line entry while they "          \
    "overlap, at line {line}",                                                                     \
    "{n} cues on screen together with another: both shown in one two-line entry while they "       \
    "overlap, the first at line {line}")                                                           \
  X(sharedLine, note, convertReport,                                                               \
    "1 cue of two lines shares the screen with another while they overlap: one line each, the "    \
    "earlier one's last above the later one's first, at line {line}",                              \
    "{n} cues of two lines share the screen with another while they overlap: one line each, the "  \
    "earlier one's last above the later one's first, the first at line {line}")                    \
  X(endedEarly, note, convertReport,                                                               \
    "1 cue overlaps a later one that does not fit beside it: it gives way while the later one "    \
    "shows (a cue of two lines keeps only its last line once shown whole for a second, and shows " \
    "only its first where it is shown whole for a second after the earlier ends), at line {line}", \
    "{n} cues overlap a later one that does not fit beside them: each gives way while the later "  \
    "one shows (a cue of two lines keeps only its last line once shown whole for a second, and "   \
    "shows only its first where it is shown whole for a second after the earlier ends), the "      \
    "first at line {line}")                                                                        \
  X(waitedForEarlier, note, convertReport,                                                         \
    "1 cue starts while an earlier one shows that does not fit beside it: it shows at its start "  \
    "and gives way once the earlier has no time to spare and more time left to show, at line "     \
    "{line}",                                                                                      \
    "{n} cues start while an earlier one shows that does not fit beside them: each shows at its "  \
    "start and gives way once the earlier has no time to spare and more time left to show, the "   \
    "first at line {line}")                                                                        \
  X(crowded, note, convertReport,                                                                  \
    "1 cue is on screen together with two others, more than the reader's two lines hold: it "      \
    "gives way to them for part of its span, at line {line}",                                      \
    "{n} cues are on screen together with two others, more than the reader's two lines hold: "     \
    "each gives way to them for part of its span, the first at line {line}")                       \
  X(outnumbered, note, convertReport,                                                              \
    "1 cue is on screen together with {a} later ones, more than are followed at once: it gives "   \
    "way for good once they are that many, at line {line}",                                        \
    "{n} cues are on screen together with {a} later ones, more than are followed at once: each "   \
    "gives way for good once they are that many, the first at line {line}")                        \
  X(hidden, note, convertReport,                                                                   \
    "1 cue is never shown: later cues cover its whole span, at line {line}",                       \
    "{n} cues are never shown: later cues cover their whole spans, the first at line {line}")      \
  X(wrapped, note, convertReport, "laid out 1 cue again into two lines, at line {line}",           \
    "laid out {n} cues again into at most two lines, the first at line {line}")                    \
  X(split, note, convertReport,                                                                    \
    "split 1 cue too long for two lines over successive entries, at line {line}",                  \
    "split {n} cues too long for two lines over successive entries, the first at line {line}")     \
  X(partLost, note, convertReport,                                                                 \
    "1 cue is too short for all its parts: the text of {a|part|parts} is not shown, at line "      \
    "{line}",                                                                                      \
    "{n} cues are too short for all their parts: the text of {a|part|parts} is not shown, the "    \
    "first at "                                                                                    \
    "line {line}")                                                                                 \
  X(partHidden, note, convertReport,                                                               \
    "1 cue split over successive entries gives way to another before all its parts are shown: "    \
    "the text of {a|part|parts} is not shown, at line {line}",                                     \
    "{n} cues split over successive entries give way to others before all their parts are "        \
    "shown: the text of {a|part|parts} is not shown, the first at line {line}")                    \
  X(emptyLine, refused, refusedLines,                                                              \
    "the line is empty; the reader refuses a file with an empty line", "")                         \
  X(byteOrderMark, refused, refusedLines,                                                          \
    "the file begins with a UTF-8 byte-order mark, which the reader takes as text before the "     \
    "first \"{\"",                                                                                 \
    "")                                                                                            \
  X(onlyBlanks, refused, refusedLines, "the line holds only blanks", "")                           \
  X(noStartGroup, refused, refusedLines, "the line must begin with \"{\", not \"{a}\"", "")        \
  X(startGroupNotClosed, refused, refusedLines, "the first \"{\" is never closed by a \"}\"", "")  \
  X(nothingAfterStart, refused, refusedLines,                                                      \
    "the line ends after the first group; the end frame \"{…}\" and the text must follow", "")     \
  X(emptyStartGroup, refused, refusedLines, "the first group \"{}\" holds no start frame", "")     \
  X(frameOutOfRange, refused, refusedLines,                                                        \
    "the {a} frame \"{b}\" is out of range: the reader takes frames from {c} to {d}", "")          \
  X(frameNotANumber, refused, refusedLines,                                                        \
    "the {a} frame \"{b}\" is not a whole number (decimal, or $hex, 0xhex, %binary, &octal, "      \
    "with nothing after it, not even a blank)",                                                    \
    "")                                                                                            \
  X(noEndGroup, refused, refusedLines,                                                             \
    "the second group must follow the first directly, not \"{a}\"", "")                            \
  X(endGroupNotClosed, refused, refusedLines, "the second \"{\" is never closed by a \"}\"", "")   \
  X(emptyText, refused, refusedLines, "the entry has no text after its second group", "")          \
  X(emptyEndGroup, refused, refusedLines,                                                          \
    "the second group \"{}\" holds no end frame; kestrova-prep convert ends the cue where the "    \
    "next cue begins, at most {a} s after its start and no sooner than its text is read",          \
    "")                                                                                            \
  X(startAfterEnd, refused, refusedLines,                                                          \
    "the start frame \"{a}\" comes after the end frame \"{b}\"", "")                               \
  X(rateHeaderShown, note, rateHeaders,                                                            \
    "a {1}{1} frame-rate header ({a} fps): the reader shows it as a subtitle at frame {b}; "       \
    "start the reader at {c} fps",                                                                 \
    "")                                                                                            \
  X(rateHeaderInexact, note, rateHeaders,                                                          \
    "a {1}{1} frame-rate header ({a} fps): the reader shows it as a subtitle at frame {b}; "       \
    "start the reader at {c} fps, the whole rate nearest to it, and its subtitles are {d} after "  \
    "an hour; kestrova-prep convert re-times the frames exactly",                                  \
    "")                                                                                            \
  X(styleMark, note, styleMarks, "style mark \"{a}\" will show as text", "")                       \
  X(cutText, note, cutTexts, "the text is {a} bytes long; the reader keeps its first {b}", "")     \
  X(cutLine, note, cutLines,                                                                       \
    "display line {a} is {b} bytes long; the reader draws only its first {c}", "")                 \
  X(wideLine, note, wideLines,                                                                     \
    "display line {a} is {b} pixels wide in the subtitle face, wider than the {c}-pixel "          \
    "window",                                                                                      \
    "")                                                                                            \
  X(waitsLate, note, order, KESTROVA_CHECK_WAITS KESTROVA_CHECK_LATE, "")                          \
  X(waitsAndFlashes, note, order, KESTROVA_CHECK_WAITS KESTROVA_CHECK_FLASHES, "")                 \
  X(earlyLate, note, order, KESTROVA_CHECK_EARLY KESTROVA_CHECK_LATE, "")                          \
  X(earlyAndFlashes, note, order, KESTROVA_CHECK_EARLY KESTROVA_CHECK_FLASHES, "")                 \
  X(badName, refused, wholeFile, "the name: {a}", "")                                              \
  X(unusableRate, note, wholeFile,                                                                 \
    "the frame rate \"{a}\" is not a whole number from {b} to {c}: the reader runs at {d}", "")    \
  X(cannotOpen, refused, wholeFile, "the file cannot be opened: {a}", "")                          \
  X(noFace, note, wholeFile,                                                                       \
    "the subtitle face ({a} or its stand-in) is not installed: line widths are not checked", "")   \
  X(otherFormat, refused, wholeFile,                                                               \
    "this is a {a} file, not the reader's \"{start}{end}text\" lines; kestrova-prep convert "      \
    "makes a reader file of it",                                                                   \
    "")                                                                                            \
  X(notText, refused, wholeFile, "not a text file", "")                                            \
  X(notTextNul, refused, wholeFile,                                                                \
    "not a text file: it holds NUL bytes, the first here, at offset {a}", "")                      \
  X(nulBytes, note, wholeFile,                                                                     \
    "{n} NUL [byte|bytes], the first here, at offset {a}; kestrova-prep convert drops "            \
    "[it|them]",                                                                                   \
    "")                                                                                            \
  X(ctrlZ, note, wholeFile,                                                                        \
    "the line begins with Ctrl-Z (byte 26): the reader ignores it and everything after it, "       \
    "{n} [line|lines] in all",                                                                     \
    "")                                                                                            \
  X(foreignBytes, note, wholeFile,                                                                 \
    "{n} [line holds|lines hold] bytes that are not UTF-8; they look like {a}; under the "         \
    "current locale ({b}, code page {c}) the reader draws this text as \"{d}\"; kestrova-prep "    \
    "convert re-encodes them to UTF-8",                                                            \
    "")                                                                                            \
  X(foreignBytesUnguessed, note, wholeFile,                                                        \
    "{n} [line holds|lines hold] bytes that are not UTF-8; under the current locale ({b}, "        \
    "code page {c}) the reader draws this text as \"{d}\"; kestrova-prep convert re-encodes "      \
    "them to UTF-8",                                                                               \
    "")                                                                                            \
  X(drift, note, wholeFile,                                                                        \
    "the frames were made at {a} fps and the reader runs them at {b}: after an hour they are "     \
    "{c}, at the last entry (frame {d}) {e}; kestrova-prep convert re-times them",                 \
    "")                                                                                            \
  X(neverRead, note, closing,                                                                      \
    "{n} [line|lines] from line {a} on [is|are] never read: the reader stops after {b} "           \
    "entries",                                                                                     \
    "")                                                                                            \
  X(summaryOpens, opens, closing,                                                                  \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps", "")                     \
  X(summaryOpensEmpty, opens, closing, "{n} [entry|entries]", "")                                  \
  X(summaryRefused, refused, closing,                                                              \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps; kestrova-prep "          \
    "convert writes a file that the reader opens",                                                 \
    "")                                                                                            \
  X(summaryRefusedEmpty, refused, closing,                                                         \
    "{n} [entry|entries]; kestrova-prep convert writes a file that the reader opens", "")          \
  X(summaryUnconvertible, refused, closing,                                                        \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps", "")                     \
  X(summaryUnconvertibleEmpty, refused, closing, "{n} [entry|entries]", "")                        \
  X(noSubtitleFormat, refused, convertRefusal,                                                     \
    "no subtitle found: no line holds a SubRip or WebVTT time \"… --> …\" or a MicroDVD "      \
    "\"{…}{…}\"",                                                                                  \
    "")                                                                                            \
  X(noShownCue, refused, convertRefusal,                                                           \
    "no subtitle found: the {a} file holds no cue with text and time that the reader can show",    \
    "")                                                                                            \
  X(noShownCueBecause, refused, convertRefusal,                                                    \
    "no subtitle found: the {a} file holds no cue with text and time that the reader can show: "   \
    "{b}",                                                                                         \
    "")                                                                                            \
  X(tooManyEntries, refused, convertRefusal,                                                       \
    "{n} [entry|entries], more than the {a} the reader reads: nothing written; --all-entries "     \
    "writes them all",                                                                             \
    "")                                                                                            \
  X(notTextNulAt, refused, convertRefusal,                                                         \
    "not a text file: it holds NUL bytes, the first at offset {a}, line {b}", "")                  \
  X(unknownEncoding, refused, convertRefusal,                                                      \
    "--from {a} names no encoding that kestrova-prep reads (try CP1250, CP1252, GBK, UTF-16LE)",   \
    "")                                                                                            \
  X(unreadableByte, refused, convertRefusal,                                                       \
    "the byte at offset {a} cannot be read as {b}; name the encoding with --from", "")             \
  X(outputNameRefused, refused, convertRefusal,                                                    \
    "the reader would refuse this name: {a}; name the output with -o", "")                         \
  X(outputIsInput, refused, convertRefusal,                                                        \
    "is the input, which is never changed; name another with -o", "")                              \
  X(outputExists, refused, convertRefusal, "exists already; --force replaces it", "")              \
  X(outputTakenMeanwhile, refused, convertRefusal,                                                 \
    "was created by someone else while this was written; --force replaces it", "")                 \
  X(noSuchFile, refused, phrase, "no such file", "")                                               \
  X(notRegularFile, refused, phrase, "not a regular file", "")                                     \
  X(cannotBeRead, refused, phrase, "cannot be read", "")                                           \
  X(tooLargeToRead, refused, phrase, "too large to read into memory", "")                          \
  X(readerNotStarted, refused, phrase, "the reader cannot start: {a}", "")                         \
  X(timeLineUnread, refused, phrase,                                                               \
    "line {line}, {a}, holds \"-->\" but no times of the form 00:01:02,500 or 01:02.500 around "   \
    "it",                                                                                          \
    "")                                                                                            \
  X(timeLineOutOfRange, refused, phrase, "line {line}, {a}, holds a time out of range", "")        \
  X(usageCheck, refused, phrase, "check takes {a}", "")                                            \
  X(usageFps, refused, phrase,                                                                     \
    "--fps takes a whole number from {a} to {b}, the rates the reader runs at", "")                \
  X(usageRate, refused, phrase,                                                                    \
    "{a} takes a rate such as 25, 12.5 or 23.976 (above 0, at most {b})", "")                      \
  X(usageRetime, refused, phrase, "--retime takes MADE:SHOWN, two rates such as 23.976:25", "")    \
  X(usageNoValue, refused, phrase, "{a} needs a value", "")                                        \
  X(usageUnknownOption, refused, phrase, "unknown option {a}", "")                                 \
  X(usageOneInput, refused, phrase, "{a} takes one input file", "")                                \
  X(usageNoInput, refused, phrase, "{a} needs an input file", "")                                  \
  X(usageNoCommand, refused, phrase, "name a command", "")                                         \
  X(usageUnknownCommand, refused, phrase, "unknown command {a}", "")                               \
  X(moreInList, note, phrase, "and {n} {a}", "")                                                   \
  X(sheetHeading, note, phrase, "{a} fps, {b|cue|cues} in {c|entry|entries}, running time {d}",    \
    "")                                                                                            \
  X(lineEndsNone, note, phrase, "none", "")                                                        \
  X(lineEndsUnfinished, note, phrase, "{a}, no final newline", "")                                 \
  X(linesNamed, note, phrase, "[line|lines] {a}", "")                                              \
  X(listedLast, note, phrase, "{a} and {b}", "")                                                   \
  X(listedMore, note, phrase, "{a} and {b} more", "")                                              \
  X(nameTooShort, refused, phrase, "a name of fewer than 3 characters never passes", "")           \
  X(nameWithoutEnding, refused, phrase,                                                            \
    "the name must end in \".sub\" or \".tit\" (in any case){a}", "")                              \
  X(nameBothEarly, refused, phrase,                                                                \
    "\".TIT\" first occurs at position {a} and \".SUB\" at {b}; the reader needs the two "         \
    "positions to add up to the name's length less 3, {c}{d}",                                     \
    "")                                                                                            \
  X(nameEarlyInFolder, refused, phrase,                                                            \
    "\"{a}\" first occurs at position {b}, in the folder name \"{c}\"" KESTROVA_NAME_TOO_EARLY     \
    "{d}",                                                                                         \
    "")                                                                                            \
  X(nameEarly, refused, phrase,                                                                    \
    "\"{a}\" first occurs at position {b}, before the end of the name" KESTROVA_NAME_TOO_EARLY     \
    "{c}",                                                                                         \
    "")                                                                                            \
  X(nameCut, refused, phrase, " (the reader uses only its first {a} characters)", "")              \
  X(encodingByMark, note, phrase, "{a} (by its byte-order mark)", "")                              \
  X(encodingByPattern, note, phrase, "{a} (by the pattern of its bytes)", "")                      \
  X(encodingAsGiven, note, phrase, "{a} (as given)", "")                                           \
  X(encodingGuessed, note, phrase, "{a} (guessed)", "")                                            \
  X(encodingGuessedThinly, note, phrase,                                                           \
    "{a} (guessed on thin evidence: \"{b}\"; read as {c} it would be \"{d}\"; --from {e} reads "   \
    "it so)",                                                                                      \
    "")                                                                                            \
  X(encodingGuessedThinlyNoAlternative, note, phrase, "{a} (guessed on thin evidence: \"{b}\")",   \
    "")                                                                                            \
  X(encodingGuessedThinlyInLines, note, phrase,                                                    \
    "{a} (guessed on thin evidence: \"{b}\"; read as {c} it would be \"{d}\")", "")                \
  X(encodingMixed, note, phrase, "UTF-8 but for {n} [line|lines] in {a}, at {b}", "")              \
  X(encodingWithUtf8Lines, note, phrase,                                                           \
    "{a}, {n} [line that is|lines that are] valid UTF-8 read in it too, at {b}", "")               \
  X(reportHeading, note, convertHeading, "{a}: {b}, {c}, line ends {d}", "")                       \
  X(reportHeadingUnread, note, convertHeading,                                                     \
    "{a}: {n} entries, of which the reader reads only the first {b}; {c}, {d}, line ends {e}", "") \
  X(wroteEntries, opens, convertHeading, "wrote {a}: {n} [entry|entries]", "")                     \
  X(readerNameUntyped, opens, convertHeading,                                                      \
    "start the reader on it at {n} fps; its name cannot be typed in a shell as it stands", "")

enum class FindingKind : uint8_t {
#define KESTROVA_PREP_FINDING_ENUM(name, severity, list, one, many) name,
  KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_ENUM)
#undef KESTROVA_PREP_FINDING_ENUM
};

inline constexpr size_t findingKinds = 0
#define KESTROVA_PREP_FINDING_COUNT(name, severity, list, one, many) +1
    KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_COUNT)
#undef KESTROVA_PREP_FINDING_COUNT
    ;

// A value a sentence names, kept as what it is and written only when the sentence is: a whole
// number, a frame rate, a signed time in hundredths of a second ("+0.17 s"), or text, which may
// come from the file and is escaped when written.
struct FindingValue {
  enum class Type : uint8_t { number, rate, seconds, offset, text };
  Type type = Type::text;
  int64_t number = 0;  // or the hundredths of a second
  Rate rate{};
  std::string text{};

  FindingValue() = default;
  FindingValue(std::string_view words) : text(words) {}
  FindingValue(const std::string& words) : text(words) {}
  FindingValue(const char* words) : text(words) {}
  static FindingValue Number(int64_t value) { return {Type::number, value, {}}; }
  static FindingValue OfRate(Rate value) { return {Type::rate, 0, value}; }
  static FindingValue Seconds(int64_t hundredths) { return {Type::seconds, hundredths, {}}; }
  // How far a time is off, in hundredths of a second: "0.17 s early", "on time", "0.17 s late".
  static FindingValue Offset(int64_t hundredths) { return {Type::offset, hundredths, {}}; }

 private:
  FindingValue(Type kind, int64_t value, Rate frameRate)
      : type(kind), number(value), rate(frameRate) {}
};

std::string Written(const FindingValue& value);

using FindingValues = std::vector<FindingValue>;

// One kind's occurrences: how many, the first one's line and its values.
struct Tally {
  uint64_t count = 0;
  uint64_t firstLine = 0;
  FindingValues values{};
};

struct Findings {
  std::array<Tally, findingKinds> tallies{};

  Tally& Add(FindingKind kind, uint64_t line);
  // The same where the line takes a search to find: `line()` is asked for the first one only.
  template <std::invocable Line>
  Tally& Add(FindingKind kind, Line line) {
    Tally& tally = tallies[static_cast<size_t>(kind)];
    if (tally.count++ == 0) tally.firstLine = line();
    return tally;
  }
  // Adds what was found further on in the file: each kind's first line and values stay the
  // earliest.
  void Append(const Findings& later);
  // Adds what another stage found going through the same file in order: of a kind both found,
  // the first line and its values are the earlier of the two.
  void Merge(const Findings& other);
  const Tally& operator[](FindingKind kind) const { return tallies[static_cast<size_t>(kind)]; }
};

Severity SeverityOf(FindingKind kind);
CheckList ListOf(FindingKind kind);

// The sentence for `kind` in its form for `count`, with the values put in: what both commands
// say.
std::string Sentence(FindingKind kind, uint64_t count, uint64_t line,
                     std::span<const FindingValue> values);
// The same for a tally of convert's.
std::string Sentence(FindingKind kind, const Tally& tally);

// A kind said once, of no line: a refusal of the command line, or a phrase within another
// sentence.
struct Said {
  FindingKind kind;
  FindingValues values{};
};

std::string Phrase(const Said& said);

// "3", "3 and 9", "3, 9 and 12", "3, 9 and 5 more": numbers as a sentence lists them, and how
// many more there are.
std::string Listed(std::span<const uint64_t> numbers, uint64_t more);

// `pattern` with its marks replaced, in one pass so that a value is never read as a mark:
// {n} by `count`, {line} by `line`, {a}, {b} ... by `values` in turn, written, {a|one|many} by
// value a and the noun's form for it, and "[one|many]" by the form for `count`. Any other brace
// is the sentence's own.
std::string Filled(std::string_view pattern, uint64_t count, uint64_t line,
                   std::span<const FindingValue> values);
