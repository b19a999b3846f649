#pragma once
// A cue's plain lines laid out the way the reader draws them: entries of at most two display
// lines, each of at most 55 bytes and no wider than the window, broken at words (or between
// characters, for text without spaces), never inside a UTF-8 character.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "prep/parse/cues.h"

// Whether a display line fits: its bytes and, where the reader's subtitle face is installed,
// its width measured in that face.
struct LineMeasure {
  bool measureWidths = false;
  // The advances of the ASCII characters, which add up to a line's width as the window
  // measures it: most lines are ASCII and are summed here rather than measured.
  int asciiAdvances[128] = {};
  // The advances of the other characters of the Basic Multilingual Plane, each measured the
  // first time a line holds it (-1 until then): the face reads glyphs from its file. Lines are
  // measured from several threads at once, the face by one at a time.
  mutable std::vector<std::atomic<int>> advances;
  mutable std::mutex measuring;
  bool Fits(std::string_view line) const;

 private:
  int NonAsciiWidth(std::string_view line) const;
  int Advance(char32_t c) const;
  int LockedMeasuredWidth(std::string_view text) const;
};

// Opens the reader's subtitle face for measuring; false when it is not installed.
bool StartMeasuring(LineMeasure& measure);
void StopMeasuring(LineMeasure& measure);

struct Layout {
  // The entries' texts, "one|two" or "one", each ended by "\n".
  std::string parts;
  uint32_t partCount = 0;
  uint32_t lineCount = 0;
  bool rewrapped = false;  // the source's own line breaks could not be kept
  // The whole text on one line, its lines joined by blanks, for an entry that shows it beside
  // another cue; empty when it does not fit one line.
  std::string oneLine;
};

// The display lines a cue needs: 1 when it fits one line joined, so that it can share the screen
// with another such cue; else those of its layout, at most 255, and 3 at least where it is split
// over successive entries; 2 only for one entry of two lines.
uint8_t DisplayLinesOf(const Layout& layout);

// The layouts of the cues whose lines were laid out anew (broken again, or their bars stood in
// for), by where their text stands; a cue whose source lines are kept as they are has none, its
// display lines saying all of its layout. Their texts stand one after another in one string.
class LayoutStore {
 public:
  using Held = std::function<bool(uint64_t textOffset)>;
  static bool All(uint64_t) { return true; }
  void Add(uint64_t textOffset, const Layout& layout);
  // Adds those of `other` that are `held`.
  void Append(const LayoutStore& other, const Held& held);
  // Keeps those that are `held`, in the order they were added.
  void KeepOnly(const Held& held);
  // In the order of their texts, for Find.
  void Sort();
  // The layout of the cue whose text stands at `textOffset`, into `layout`; false where it has
  // none. The store is sorted.
  bool Find(uint64_t textOffset, Layout& layout) const;

 private:
  struct Stored {
    uint64_t textOffset;
    uint64_t at;  // in text_: the parts, then the one line
    uint64_t partsSize;
    uint32_t oneLineSize;  // a line's at most
    uint32_t partCount;
    uint32_t lineCount;
    bool rewrapped;
  };
  std::vector<Stored> stored_;
  std::string text_;
};

// What the layout stage makes of a batch of cues: the display lines of each cue of `list.cues`,
// 0 where nothing of its text shows, and the layouts it had to make, a store for each share of
// the cores, so that none is copied.
struct LaidOutBatch {
  std::vector<uint8_t> displayLines;
  std::vector<LayoutStore> laidOut;
};

// Lays out each cue of `list.cues` once, over the cores, keeping the layouts of those `kept`
// names by where their text stands.
LaidOutBatch LayOutCues(std::string_view text, const CueList& list, const LineMeasure& measure,
                        const LayoutStore::Held& kept);

// Lays out `plain` (lines each ended by "\n", as PlainLines gives them) into `layout`.
void LayOut(std::string_view plain, const LineMeasure& measure, Layout& layout);

// The layout of a cue whose source lines `plain` the layout stage kept as they are, from the
// display lines it gave it: nothing measured again.
void KeptLayout(std::string_view plain, uint8_t displayLines, Layout& layout);
