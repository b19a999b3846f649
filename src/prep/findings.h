#pragma once
// What kestrova-prep finds in a file, as data: a kind, where it first occurs, how often, and the
// values it needs. One table turns each kind into its sentence.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Each kind with its sentence for one and for several, in one table. In the sentences {n} is
// the count, {line} the line of the first, {a} and {b} the kind's values.
#define KESTROVA_PREP_FINDINGS(X)                                                                 \
  X(nulByte, "dropped 1 NUL byte, at line {line} (offset {a})",                                   \
    "dropped {n} NUL bytes, the first at line {line} (offset {a})")                               \
  X(blankLine, "dropped 1 blank line, at line {line}",                                            \
    "dropped {n} blank lines, the first at line {line}")                                          \
  X(headerLine, "dropped 1 header line, at line {line}",                                          \
    "dropped {n} header lines, the first at line {line}")                                         \
  X(webVttBlock, "dropped 1 line of NOTE, STYLE and REGION blocks, at line {line}",               \
    "dropped {n} lines of NOTE, STYLE and REGION blocks, the first at line {line}")               \
  X(cueNumber, "dropped 1 cue number or identifier, at line {line}",                              \
    "dropped {n} cue numbers or identifiers, the first at line {line}")                           \
  X(rateHeader, "read the {1}{1} frame-rate header ({a} fps), at line {line}",                    \
    "read {n} {1}{1} frame-rate headers, the first ({a} fps) at line {line}")                     \
  X(emptyCue, "dropped 1 cue without text, at line {line}",                                       \
    "dropped {n} cues without text, the first at line {line}")                                    \
  X(unreadableLine, "dropped 1 line that cannot be read as a cue, at line {line}",                \
    "dropped {n} lines that cannot be read as a cue, the first at line {line}")                   \
  X(outOfRange, "dropped 1 cue whose time is out of range, at line {line}",                       \
    "dropped {n} cues whose times are out of range, the first at line {line}")                    \
  X(zeroLength, "dropped 1 cue of zero length, at line {line}",                                   \
    "dropped {n} cues of zero length, the first at line {line}")                                  \
  X(beforeZero, "dropped 1 cue that ends before time 0, at line {line}",                          \
    "dropped {n} cues that end before time 0, the first at line {line}")                          \
  X(movedToZero, "moved 1 cue that starts before time 0 to 0, at line {line}",                    \
    "moved {n} cues that start before time 0 to 0, the first at line {line}")                     \
  X(inverted,                                                                                     \
    "1 cue ends before it starts: taken as a slip of its end, it ends where the next cue "        \
    "begins, at most {a} s after its start, at line {line}",                                      \
    "{n} cues end before they start: taken as slips of their ends, each ends where the next cue " \
    "begins, at most {a} s after its start, the first at line {line}")                            \
  X(lengthened, "lengthened 1 cue shorter than a frame to one frame, at line {line}",             \
    "lengthened {n} cues shorter than a frame to one frame, the first at line {line}")            \
  X(sorted, "sorted 1 cue that starts before the cue above it, at line {line}",                   \
    "sorted {n} cues that start before the cue above them, the first at line {line}")             \
  X(sharedScreen,                                                                                 \
    "1 cue on screen together with another: both shown in one two-line entry while they "         \
    "overlap, at line {line}",                                                                    \
    "{n} cues on screen together with another: both shown in one two-line entry while they "      \
    "overlap, the first at line {line}")                                                          \
  X(endedEarly,                                                                                   \
    "1 cue overlaps a later one that does not fit beside it: it gives way while the later one "   \
    "shows, at line {line}",                                                                      \
    "{n} cues overlap a later one that does not fit beside them: each gives way while the later " \
    "one shows, the first at line {line}")                                                        \
  X(crowded,                                                                                      \
    "1 cue is on screen together with two others, more than the reader's two lines hold: it "     \
    "gives way to them for part of its span, at line {line}",                                     \
    "{n} cues are on screen together with two others, more than the reader's two lines hold: "    \
    "each gives way to them for part of its span, the first at line {line}")                      \
  X(hidden, "1 cue is never shown: later cues cover its whole span, at line {line}",              \
    "{n} cues are never shown: later cues cover their whole spans, the first at line {line}")     \
  X(wrapped, "laid out 1 cue again into two lines, at line {line}",                               \
    "laid out {n} cues again into at most two lines, the first at line {line}")                   \
  X(split, "split 1 cue too long for two lines over successive entries, at line {line}",          \
    "split {n} cues too long for two lines over successive entries, the first at line {line}")    \
  X(partLost,                                                                                     \
    "1 cue is too short for all its parts: the text of {a} is not shown, at line {line}",         \
    "{n} cues are too short for all their parts: the text of {a} is not shown, the first at "     \
    "line {line}")                                                                                \
  X(partHidden,                                                                                   \
    "1 cue split over successive entries gives way to another before all its parts are shown: "   \
    "the text of {a} is not shown, at line {line}",                                               \
    "{n} cues split over successive entries give way to others before all their parts are "       \
    "shown: the text of {a} is not shown, the first at line {line}")

enum class FindingKind : uint8_t {
#define KESTROVA_PREP_FINDING_ENUM(name, one, many) name,
  KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_ENUM)
#undef KESTROVA_PREP_FINDING_ENUM
};

inline constexpr size_t findingKinds = 0
#define KESTROVA_PREP_FINDING_COUNT(name, one, many) +1
    KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_COUNT)
#undef KESTROVA_PREP_FINDING_COUNT
    ;

// One kind's occurrences: how many, the first one's line and its values.
struct Tally {
  uint64_t count = 0;
  uint64_t firstLine = 0;
  std::string a;
  std::string b;
};

struct Findings {
  std::array<Tally, findingKinds> tallies{};

  Tally& Add(FindingKind kind, uint64_t line);
  // Adds what was found further on in the file: each kind's first line and values stay the
  // earliest.
  void Append(const Findings& later);
  const Tally& operator[](FindingKind kind) const { return tallies[static_cast<size_t>(kind)]; }
};

// The sentence for `kind` with the tally's values put in.
std::string Sentence(FindingKind kind, const Tally& tally);

// `pattern` with its marks replaced, in one pass so that a value is never read as a mark:
// {n} by `count`, {line} by `line`, {a}, {b} ... by `values` in turn, and "[one|many]" by the
// form for `count`. Any other brace is the sentence's own.
std::string Filled(std::string_view pattern, uint64_t count, uint64_t line,
                   std::span<const std::string> values);

// "1 entry", "3 entries": the count with the noun's form for it.
std::string Counted(uint64_t count, std::string_view one, std::string_view many);
