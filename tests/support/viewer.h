#pragma once
// What a viewer sees of a converted subtitle file: the reader's own loader, clock and scheduler
// run over it on the recording fake, with the wall clock stepped by the test, and what they draw
// held against the cues of the source file.
//
// The model: Enter is pressed at the film's time 0, the loop's passes follow each other every
// 2 ms (a tick, then the pause), and nothing else is pressed. The clock is stepped pass by pass
// where the screen changes, and else straight to the first hundredth at which the position
// reaches the frame the scheduler awaits; the real ShowDueSubtitle decides at every step.
//
// Crowded cues: the source may have more cues on screen at once than the reader's two lines
// hold. What a crowded cue can fairly be given follows from the source alone: where the cues on
// screen need more than the two lines, they share the screen's time alike (one that needs both
// lines has the screen to itself for its part, two of one line share it), and each gives way for
// the rest. A cue is held to its share of time on screen where what it gives way under that fair
// share, with a frame for the rounding of each crowded stretch, leaves it its share all the same.
// A cue shorter than a frame takes a frame all the same, one within half a frame of its span.
// Between two entries that both show a cue, the pass with neither on screen counts as on screen:
// no one sees a 2 ms blink.
//
// Words: the runs of characters between blanks; a CJK ideograph or kana is a word by itself,
// since such text breaks between any two of them. A drawn line shows a cue when its words are
// words of the cue, one after another, the last one perhaps cut short. Words are compared
// letter for letter where they hold no ASCII character, else by their length and their ASCII
// characters, so that a line in wrong letters still counts as shown (and its letters as wrong).
// A word longer than a display line (55 bytes) can only be drawn in pieces, which end or begin
// a line: it is drawn whole when each of its characters has been drawn.
//
// The work is linear in the entries and cues, times the cues whose spans overlap one another.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// A cue of the source file: its span in milliseconds from the film's start, exactly as the
// source says it (a start after the end is possible), and its text as it should be seen, in
// UTF-8, its lines joined by "|" (so "|" is always a line break, never a character).
struct SourceCue {
  int64_t startMs;
  int64_t endMs;
  std::string text;
};

// Why a cue cannot be held to the properties, or to one of them.
enum class Limit : uint8_t {
  none,
  noText,               // nothing to show: not held to anything
  endsBeforeStart,      // its span is empty: not held to anything
  shorterThanOneFrame,  // not held to anything
  beforeZero,           // starts before the clock's 0: not held to anything
  pastWrap,             // ends past the reader's wrap of its frame count, or past midnight
  beyondTable,          // ends after the reader used up its 8191 entries and stopped
  tooShortForShare,     // even its entry rounded to the nearest frames is short of its share
  // On screen in the source with more cues than the reader's two lines hold (three at once, or
  // two where one of them needs both lines), where a fair share of those stretches leaves it less
  // than its share: held to appearing on time and to its letters.
  crowded,
  // Crowded from its start, beside another that starts within a frame of it, so that one of them
  // can only appear late: held only to its letters.
  crowdedFromStart,
};

std::string_view LimitName(Limit limit);

// What the viewer saw of one cue.
struct CueSight {
  Limit limit = Limit::none;
  int64_t spanMs = 0;      // end less start, 0 when the end lies before the start
  int64_t onScreenMs = 0;  // of its span, with some of its text on screen
  // Of its span, on screen in the source beside more cues than the two lines hold, with a frame
  // for the rounding of each such stretch: the most it may give way to them.
  int64_t crowdedMs = 0;
  bool appeared = false;         // its text was seen during its span or near it
  int64_t appearanceMs = 0;      // when it was first seen, less its start (negative: early)
  int64_t earliestOnTimeMs = 0;  // the appearances that count as on time, less its start
  int64_t latestOnTimeMs = 0;
  size_t words = 0;
  size_t wordsDrawn = 0;  // drawn whole at some moment of its span
  std::string firstMissingWord;
  size_t wrongCharacters = 0;  // characters drawn as its text that its text does not hold
  char32_t firstWrongCharacter = 0;
};

// An entry the reader had on screen for a single pass.
struct Flash {
  uint16_t entry;  // its slot in the table
  int64_t atMs;
  std::string text;  // the lines drawn, joined by "|"
};

struct ScreenView {
  bool opens = false;          // the reader's loader took the file
  int32_t frameRate = 0;       // the rate the reader runs at: the one given, or its default
  uint16_t entriesRead = 0;    // the loader's entry count
  bool tableUsedUp = false;    // the scheduler retired all 8191 slots and stopped the clock
  int64_t reachableMs = 0;     // the reader's frame count wraps, or the date changes, here
  std::vector<CueSight> cues;  // one per source cue, in the order given
  std::vector<Flash> flashes;
  size_t linesShowingNoCue = 0;  // drawn lines that show no cue near their time
  std::string firstLineShowingNoCue;
};

// Runs the reader over `convertedFile` (the bytes of its .sub file) started at `frameRate`,
// and holds what it draws against `cues`.
ScreenView ViewScreen(std::span<const SourceCue> cues, std::string_view convertedFile,
                      int32_t frameRate);

// The properties every converted file should have: each cue with text on screen for at least
// its share of its span (`shareOnScreen`), first seen within half a reader frame of its start (late
// by no more than the reader's clock needs to show that frame, plus one pass), drawn whole, in its
// own characters; no entry on screen for a single pass; nothing drawn that shows no cue. A cue with
// a limit is named among the notes instead of the faults.
struct Verdict {
  bool holds = true;
  std::vector<std::string> faults;  // one sentence each, in cue order
  std::vector<std::string> notes;   // what could not be held, and why
};

Verdict CheckProperties(std::span<const SourceCue> cues, const ScreenView& view);

// Whether a cue is held to its share of time on screen, to the other three properties, to
// appearing on time, and to its letters.
bool HeldToShare(Limit limit);
bool HeldToAll(Limit limit);
bool HeldToOnTime(Limit limit);
bool HeldToLetters(Limit limit);

// Whether `onScreenMs` of a span of `spanMs` is the share every cue is to be seen for.
bool WithinShare(int64_t onScreenMs, int64_t spanMs);

// Each property on its own, for a cue that is held to it.
bool OnScreenLongEnough(const CueSight& cue);
bool OnTime(const CueSight& cue);
bool DrawnWhole(const CueSight& cue);
bool InRightLetters(const CueSight& cue);

// How many cues hold each property, of those held to it: the figures of a file.
struct Tally {
  int cues = 0;  // with text
  int heldToShare = 0, heldToAll = 0, heldToOnTime = 0, heldToLetters = 0;
  int onScreen = 0, onTime = 0, whole = 0, rightLetters = 0;
  int crowded = 0,
      crowdedOnScreen = 0;  // of the crowded, those on screen for their share all the same
};

Tally TallyCues(const ScreenView& view);

}  // namespace viewer
