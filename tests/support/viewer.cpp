#include "support/viewer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
#include "playback/frame_division.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "playback/subtitle_scheduler.h"
#include "prep/time/screen_share.h"
#include "presentation/reader_layout.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"

namespace viewer {
namespace {

// The command loop pauses this long after every tick: the model's pass.
constexpr int64_t passMs = 2;
constexpr int64_t millisecondsPerHundredth = 10;
constexpr int64_t hundredthsPerDay = 24 * 3600 * 100;
// How many entries on either side of a cue's span are looked at for its text when it was not on
// screen during its span: enough for any drift a real file shows, and a bound on the work.
constexpr size_t nearbyEntries = 64;
constexpr char32_t firstNonAscii = 0x80;

// Times from a source file may be anything: their differences are taken without overflow.
using Wide = __int128;

int64_t Difference(int64_t a, int64_t b) {
  const Wide difference = Wide{a} - b;
  return static_cast<int64_t>(std::clamp<Wide>(difference, INT64_MIN, INT64_MAX));
}

// The reader starts its clock at midnight, so that a whole day runs before the date changes.
constexpr LocalDate startDate{2026, 6, 1};

// ---- The reader's clock ----------------------------------------------------------------------

// The wall clock at `ms` after Enter.
void SetWallClock(int64_t ms) {
  fake::SetClock(startDate, LocalTime{0, 0, 0, 0});
  fake::AdvanceClock(static_cast<uint32_t>(ms));
}

// The first hundredth, below `limit`, at which the reader's clock counts `frame` frames; `limit`
// when it never does before.
int64_t HundredthReaching(int64_t frame, int32_t frameRate, int64_t limit) {
  if (frame <= 0) return 0;
  if (frame >= elapsedFramesWrap) return limit;
  const auto hundredths = FirstHundredthsReaching(static_cast<uint32_t>(frame), frameRate);
  return std::min(static_cast<int64_t>(hundredths), limit);
}

// The hundredth at which the reader's frame count wraps, or the day ends if that comes first.
int64_t WrapHundredth(int32_t frameRate) {
  return std::min(static_cast<int64_t>(FirstHundredthsReaching(elapsedFramesWrap, frameRate)),
                  hundredthsPerDay);
}

// ---- The reader's screen ---------------------------------------------------------------------

// An entry from the tick that drew it to the tick that cleared it.
struct Showing {
  int64_t drawnMs;
  int64_t clearedMs;
  uint16_t entry;
  std::array<std::string, 2> lines;
  uint8_t lineCount = 0;
};

struct Replay {
  std::vector<Showing> showings;
  int64_t reachableMs = 0;
  bool tableUsedUp = false;
  int64_t usedUpMs = 0;
};

// What one tick drew and cleared, from the fake's log.
struct TickDrawing {
  bool cleared = false;
  bool drew = false;
  std::array<std::string, 2> lines;
  uint8_t lineCount = 0;
};

TickDrawing ReadTickDrawing() {
  static constexpr std::string_view drawCall = "GraphDrawTextAt(";
  TickDrawing drawing;
  for (const std::string& call : fake::Log()) {
    if (call == "GraphClear()") drawing.cleared = true;
    if (!call.starts_with(drawCall)) continue;
    // "GraphDrawTextAt(x,y,text)": the text may hold commas and brackets of its own.
    const size_t yStart = call.find(',') + 1;
    const size_t textStart = call.find(',', yStart) + 1;
    const int y = std::stoi(call.substr(yStart, textStart - 1 - yStart));
    if (y != lineOneTop && y != lineTwoTop) continue;
    drawing.drew = true;
    drawing.lines[drawing.lineCount++] = call.substr(textStart, call.size() - 1 - textStart);
  }
  fake::ClearLog();
  return drawing;
}

struct SchedulerState {
  uint16_t index;
  bool shown;
  bool running;
  bool operator==(const SchedulerState&) const = default;
};

SchedulerState CurrentState() {
  return {playback.currentIndex, playback.entryShown, playback.running};
}

// Presses Enter at midnight and ticks the loaded table through to its end, the wrap or the day's
// end.
Replay RunClock(int32_t frameRate) {
  Replay replay;
  SetWallClock(0);
  ResetPlayback();
  StartPlayback();
  const int64_t wrap = WrapHundredth(frameRate);
  replay.reachableMs = wrap * millisecondsPerHundredth;
  fake::ClearLog();
  bool showing = false;  // the last showing is still on screen
  auto closeShowing = [&](int64_t ms) {
    if (showing) replay.showings.back().clearedMs = ms;
    showing = false;
  };
  int64_t ms = 0;
  while (ms < replay.reachableMs) {
    // Behind the loaded entries only empty slots follow, which draw nothing.
    if (playback.currentIndex >= subtitleTable.entryCount && !playback.entryShown) break;
    SetWallClock(ms);
    const SchedulerState before = CurrentState();
    if (UpdateElapsed() == ClockOutcome::dateChanged) break;
    const int32_t position = currentPosition();
    ShowDueSubtitle();
    const TickDrawing drawing = ReadTickDrawing();
    if (drawing.cleared) closeShowing(ms);
    if (!playback.running) {
      replay.tableUsedUp = true;
      replay.usedUpMs = ms;
      break;
    }
    if (drawing.drew) {
      replay.showings.push_back({ms, 0, playback.currentIndex, drawing.lines, drawing.lineCount});
      showing = true;
    }
    if (CurrentState() != before) {
      ms += passMs;
      continue;
    }
    // Nothing changes until the position reaches the frame the scheduler waits for.
    const std::optional<int32_t> awaited = AwaitedFrame();
    const int64_t hundredth =
        awaited ? HundredthReaching(std::max(*awaited, position + 1), frameRate, wrap) : wrap;
    ms = std::max(ms + passMs, hundredth * millisecondsPerHundredth);
  }
  closeShowing(std::min(ms, replay.reachableMs));
  return replay;
}

// ---- Words -----------------------------------------------------------------------------------

// The characters between words; control characters are characters like any other.
bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
         c == 0x3000;
}

// CJK ideographs, kana and full-width forms: text in them breaks between any two characters.
bool IsWordByItself(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

struct Line {
  std::u32string characters;
  std::vector<std::pair<size_t, size_t>> wordSpans;  // start and length in `characters`

  size_t WordCount() const { return wordSpans.size(); }
  std::u32string_view Word(size_t i) const {
    return std::u32string_view(characters).substr(wordSpans[i].first, wordSpans[i].second);
  }
};

void SplitWords(Line& line) {
  const std::u32string_view text = line.characters;
  size_t start = 0;
  auto endWord = [&](size_t end) {
    if (end > start) line.wordSpans.emplace_back(start, end - start);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsBlank(text[i])) {
      endWord(i);
      start = i + 1;
    } else if (IsWordByItself(text[i])) {
      endWord(i);
      line.wordSpans.emplace_back(i, 1);
      start = i + 1;
    }
  }
  endWord(text.size());
}

// A line of the source, which is UTF-8; bytes that are not are taken one by one.
Line SourceLine(std::string_view text) {
  Line line;
  line.characters.resize(text.size());
  ptrdiff_t count = DecodeUtf8(text, line.characters.data(), text.size());
  if (count < 0) {
    for (size_t i = 0; i < text.size(); ++i) line.characters[i] = static_cast<uint8_t>(text[i]);
    count = static_cast<ptrdiff_t>(text.size());
  }
  line.characters.resize(static_cast<size_t>(count));
  SplitWords(line);
  return line;
}

// A drawn line as the reader's window reads its bytes.
Line DrawnLine(std::string_view bytes) {
  static const bool codePageReady = (CodePageStartUp(), true);
  (void)codePageReady;
  Line line;
  line.characters.resize(bytes.size());
  line.characters.resize(DecodeForDrawing(bytes, line.characters.data(), bytes.size()));
  SplitWords(line);
  return line;
}

bool HasAscii(std::u32string_view word) {
  return std::any_of(word.begin(), word.end(), [](char32_t c) { return c < firstNonAscii; });
}

// Bytes of a word in UTF-8.
size_t Utf8Length(std::u32string_view word) {
  size_t bytes = 0;
  for (const char32_t c : word) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return bytes;
}

// A word no display line can hold whole: it can only be drawn in pieces.
bool LongerThanLine(std::u32string_view word) {
  return Utf8Length(word) > subtitleLineCapacity;
}

// Whether `drawn` stands in `source` from `offset` on.
bool AlikeAt(std::u32string_view drawn, std::u32string_view source, size_t offset) {
  if (drawn.size() + offset > source.size()) return false;
  const bool byAscii = HasAscii(source);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const char32_t wanted = source[offset + i];
    const bool alike =
        drawn[i] == wanted || (byAscii && drawn[i] >= firstNonAscii && wanted >= firstNonAscii);
    if (!alike) return false;
  }
  return true;
}

// How a drawn word stands to a word of the cue: the same; cut short at the end of its line; a
// piece of a word longer than a line, which begins a line, ends it or is all of it; or neither.
enum class WordMatch { none, whole, cutShort, piece };

struct WordPlace {
  WordMatch match = WordMatch::none;
  size_t offset = 0;  // of a piece, in the cue's word
};

WordPlace CompareWord(std::u32string_view drawn, std::u32string_view source, bool first,
                      bool last) {
  if (AlikeAt(drawn, source, 0)) {
    if (drawn.size() == source.size()) return {WordMatch::whole};
    if (last) return {LongerThanLine(source) ? WordMatch::piece : WordMatch::cutShort};
  }
  if (!first || !LongerThanLine(source) || drawn.size() > source.size()) return {};
  const size_t lastOffset = source.size() - drawn.size();
  if (AlikeAt(drawn, source, lastOffset)) return {WordMatch::piece, lastOffset};
  for (size_t offset = 1; last && offset < lastOffset; ++offset)
    if (AlikeAt(drawn, source, offset)) return {WordMatch::piece, offset};
  return {};
}

// The characters of one of the cue's words that a drawn line holds.
struct DrawnPart {
  size_t word;
  size_t offset;
  size_t length;
};

// Where a drawn line's words stand among the cue's words, one after another, and which of the
// cue's characters it draws: all of its words' but a last one's cut short.
struct LineMatch {
  bool shows = false;
  std::vector<DrawnPart> parts;
  size_t at = 0;    // the cue's word that the line's first stands for
  size_t next = 0;  // the cue's word after the line's last
};

// Which characters of each of a cue's words have been drawn.
class WordCoverage {
 public:
  explicit WordCoverage(const std::vector<std::u32string_view>& words) {
    for (const std::u32string_view word : words) drawn_.emplace_back(word.size(), false);
  }

  void Add(const std::vector<DrawnPart>& parts) {
    for (const DrawnPart& part : parts)
      std::fill_n(drawn_[part.word].begin() + static_cast<ptrdiff_t>(part.offset), part.length,
                  true);
  }

  // How many of the parts' characters were not drawn before.
  size_t NewCharacters(const std::vector<DrawnPart>& parts) const {
    size_t count = 0;
    for (const DrawnPart& part : parts) {
      const auto from = drawn_[part.word].begin() + static_cast<ptrdiff_t>(part.offset);
      count +=
          static_cast<size_t>(std::count(from, from + static_cast<ptrdiff_t>(part.length), false));
    }
    return count;
  }

  bool Whole(size_t word) const {
    return std::all_of(drawn_[word].begin(), drawn_[word].end(), [](bool c) { return c; });
  }

 private:
  std::vector<std::vector<bool>> drawn_;
};

// The line's place among the cue's words. Where they repeat: the first of the `preferred`
// places at which it stands; else the one at which it draws the most characters not drawn
// before (by `coverage`, when given), the first of those.
LineMatch MatchLine(const Line& drawn, const std::vector<std::u32string_view>& cueWords,
                    const WordCoverage* coverage = nullptr,
                    std::span<const size_t> preferred = {}) {
  const size_t count = drawn.WordCount();
  if (count == 0 || count > cueWords.size()) return {};
  LineMatch best, line;
  size_t bestNew = 0, bestRank = 0;
  for (size_t at = 0; at + count <= cueWords.size(); ++at) {
    line.parts.clear();
    size_t matched = 0, characters = 0;
    for (; matched < count; ++matched) {
      const std::u32string_view word = drawn.Word(matched);
      const WordPlace place =
          CompareWord(word, cueWords[at + matched], matched == 0, matched + 1 == count);
      if (place.match == WordMatch::none) break;
      if (place.match == WordMatch::cutShort) continue;
      line.parts.push_back({at + matched, place.offset, word.size()});
      characters += word.size();
    }
    if (matched < count) continue;
    line.shows = true;
    line.at = at;
    line.next = at + count;
    const auto rank =
        static_cast<size_t>(std::find(preferred.begin(), preferred.end(), at) - preferred.begin());
    const size_t fresh = coverage == nullptr ? characters : coverage->NewCharacters(line.parts);
    if (!best.shows || rank < bestRank || (rank == bestRank && fresh > bestNew))
      best = line, bestNew = fresh, bestRank = rank;
  }
  return best;
}

// ---- Cues against the screen -----------------------------------------------------------------

struct Cue {
  std::vector<Line> lines;
  std::vector<std::u32string_view> words;  // into `lines`, which never move
  std::u32string characters;               // sorted, each once
};

Cue ReadCue(const SourceCue& source) {
  Cue cue;
  std::string_view text = source.text;
  while (true) {
    const size_t bar = text.find('|');
    cue.lines.push_back(SourceLine(text.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  for (const Line& line : cue.lines) {
    for (size_t w = 0; w < line.WordCount(); ++w) cue.words.push_back(line.Word(w));
    for (const char32_t c : line.characters)
      if (!IsBlank(c)) cue.characters.push_back(c);
  }
  std::sort(cue.characters.begin(), cue.characters.end());
  cue.characters.erase(std::unique(cue.characters.begin(), cue.characters.end()),
                       cue.characters.end());
  return cue;
}

// ---- Cues on screen together ----------------------------------------------------------------

// How much of a cue's span the source has on screen with more cues than the two lines hold, and
// what a fair share of the screen leaves it of those stretches.
struct Crowding {
  int64_t ms = 0;
  int64_t fairLossMs = 0;  // what it gives way where all on screen share it alike
  size_t stretches = 0;    // each of which the reader's frames may round by a frame
  bool atStart = false;    // crowded within a frame of its start, and another starts that near
};

// A reader frame, rounded up to whole ms.
int64_t FrameMs(int32_t frameRate) {
  return (1000 + frameRate - 1) / frameRate;
}

// Times far outside the reader's day, where no cue is held, brought near enough for sums.
int64_t Near(int64_t ms) {
  constexpr int64_t far = int64_t{1} << 52;
  return std::clamp(ms, -far, far);
}

// A cue that takes the screen in the source: with words, over a span.
bool TakesScreen(const SourceCue& source) {
  return source.endMs > source.startMs && !ReadCue(source).words.empty();
}

// Needs both lines: its lines joined do not fit one.
bool NeedsBothLines(const SourceCue& source) {
  return source.text.size() > subtitleLineCapacity;
}

// The screen shared alike among the cues on it, in halves of the screen's time: a cue that needs
// both lines has the screen to itself, two of one line share it, one of one line alone leaves a
// line unused. Where they need more than two halves, each is shown for two of that many.
int64_t HalvesNeeded(int64_t onScreen, int64_t wide) {
  const int64_t narrow = onScreen - wide;
  return 2 * wide + (narrow >= 2 ? narrow : 2 * narrow);
}

// One sweep over the source's starts and ends, in the order of time: the times at which the cues
// on screen change, whether the stretch from each is crowded, and sums up to each: of the
// crowded time, of what each cue on screen gives way there under a fair share, of the crowded
// stretches.
class CrowdedStretches {
 public:
  // A cue shorter than a frame needs one all the same, where it is on time: it may take the
  // screen from half a frame before its span to half a frame after it.
  CrowdedStretches(std::span<const SourceCue> cues, int32_t frameRate) {
    const int64_t halfFrame = (FrameMs(frameRate) + 1) / 2;
    struct Change {
      int64_t ms;
      int delta;
      bool wide;
    };
    std::vector<Change> changes;
    for (const SourceCue& cue : cues) {
      takesScreen_.push_back(TakesScreen(cue));
      if (!takesScreen_.back()) continue;
      const bool wide = NeedsBothLines(cue);
      const bool shorterThanFrame = Wide{cue.endMs - cue.startMs} * frameRate < 1000;
      const int64_t margin = shorterThanFrame ? halfFrame : 0;
      changes.push_back({Near(cue.startMs) - margin, 1, wide});
      changes.push_back({Near(cue.endMs) + margin, -1, wide});
      starts_.push_back(Near(cue.startMs));
    }
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.ms < b.ms; });
    std::sort(starts_.begin(), starts_.end());
    int64_t onScreen = 0, wide = 0;
    for (size_t c = 0; c < changes.size();) {
      const int64_t ms = changes[c].ms;
      if (!times_.empty()) {
        const size_t last = times_.size() - 1;
        const bool beganThere = crowded_[last] && (last == 0 || !crowded_[last - 1]);
        const int64_t duration = ms - times_[last];
        const int64_t halves = HalvesNeeded(onScreen, wide);
        msBefore_.push_back(msBefore_.back() + (crowded_[last] ? duration : 0));
        const int64_t loss = crowded_[last] ? duration * (halves - 2) / halves : 0;
        lossBefore_.push_back(lossBefore_.back() + loss);
        stretchesBefore_.push_back(stretchesBefore_.back() + (beganThere ? 1 : 0));
      }
      for (; c < changes.size() && changes[c].ms == ms; ++c) {
        onScreen += changes[c].delta;
        if (changes[c].wide) wide += changes[c].delta;
      }
      if (times_.empty()) {
        msBefore_.push_back(0);
        lossBefore_.push_back(0);
        stretchesBefore_.push_back(0);
      }
      times_.push_back(ms);
      crowded_.push_back(HalvesNeeded(onScreen, wide) > 2);
    }
  }

  // The crowding of the cue `index` of those given.
  Crowding Of(size_t index, const SourceCue& cue, int32_t frameRate) const {
    Crowding crowding;
    if (!takesScreen_[index]) return crowding;
    const int64_t start = Near(cue.startMs);
    const size_t from = Index(start), to = Index(Near(cue.endMs));
    crowding.ms = msBefore_[to] - msBefore_[from];
    crowding.fairLossMs = lossBefore_[to] - lossBefore_[from];
    const bool goesOn = from > 0 && crowded_[from] && crowded_[from - 1];
    crowding.stretches = stretchesBefore_[to] - stretchesBefore_[from] + (goesOn ? 1 : 0);
    const int64_t frameMs = FrameMs(frameRate);
    const auto near = std::lower_bound(starts_.begin(), starts_.end(), start - frameMs);
    const auto past = std::upper_bound(starts_.begin(), starts_.end(), start + frameMs);
    const bool startsAlone = past - near == 1;
    // Crowded within a frame of its start, where the reader's frames may put the others too.
    const auto soon = std::upper_bound(times_.begin(), times_.end(), start + frameMs);
    const size_t firstFrame = std::min(to, static_cast<size_t>(soon - times_.begin()));
    const bool crowdedSoon =
        crowded_[from] || stretchesBefore_[firstFrame] > stretchesBefore_[from];
    crowding.atStart = crowdedSoon && !startsAlone;
    return crowding;
  }

 private:
  size_t Index(int64_t ms) const {
    return static_cast<size_t>(std::lower_bound(times_.begin(), times_.end(), ms) - times_.begin());
  }

  std::vector<bool> takesScreen_;  // of each cue
  std::vector<int64_t> times_;
  std::vector<bool> crowded_;  // the stretch from each time on
  std::vector<int64_t> msBefore_;
  std::vector<int64_t> lossBefore_;  // of each cue on screen, under a fair share
  std::vector<size_t> stretchesBefore_;
  std::vector<int64_t> starts_;
};

struct DrawnShowing {
  int64_t drawnMs;
  int64_t clearedMs;
  std::vector<Line> lines;
  std::vector<bool> credited;  // the line was found to show a cue
};

// Of the places a showing's first line may begin at, those where its second line goes on from
// it come first: a cue that repeats its words can begin the part shown before again with words
// that also follow that part.
void PreferWhereTheLinesGoOn(const DrawnShowing& showing,
                             const std::vector<std::u32string_view>& cueWords,
                             std::span<size_t> preferred) {
  if (showing.lines.size() < 2) return;
  std::stable_partition(preferred.begin(), preferred.end(), [&](size_t at) {
    const LineMatch first = MatchLine(showing.lines[0], cueWords, nullptr, std::span(&at, 1));
    if (!first.shows || first.at != at) return false;
    const LineMatch second =
        MatchLine(showing.lines[1], cueWords, nullptr, std::span(&first.next, 1));
    return second.shows && second.at == first.next;
  });
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  static constexpr uint8_t leads[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(leads[continuations] | (c >> (6 * continuations)));
  for (int k = continuations - 1; k >= 0; --k)
    out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

std::string Utf8Of(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) AppendUtf8(c, out);
  return out;
}

// The frame nearest `ms` at `frameRate`: one, or both on an exact tie.
std::vector<int64_t> NearestFrames(int64_t ms, int32_t frameRate) {
  const int64_t scaled = ms * frameRate;
  const int64_t frame = scaled / 1000, rest = scaled % 1000;
  if (rest == 500) return {frame, frame + 1};
  return {rest > 500 ? frame + 1 : frame};
}

class CueReader {
 public:
  CueReader(std::vector<DrawnShowing>& showings, const ScreenView& view, int64_t wrapHundredth,
            int64_t usedUpMs)
      : showings_(showings), view_(view), wrap_(wrapHundredth), usedUpMs_(usedUpMs) {}

  CueSight Read(const SourceCue& source, const Crowding& crowding) {
    const Cue cue = ReadCue(source);
    CueSight sight;
    sight.words = cue.words.size();
    sight.spanMs = std::max<int64_t>(0, Difference(source.endMs, source.startMs));
    sight.crowdedMs = crowding.ms > 0 ? crowding.ms + static_cast<int64_t>(crowding.stretches) *
                                                          FrameMs(view_.frameRate)
                                      : 0;
    sight.limit = LimitOf(source, cue, crowding, sight);
    if (HeldToOnTime(sight.limit)) SetOnTimeBounds(source, sight);
    WordCoverage coverage(cue.words);
    const auto [first, last] = ShowingsDuring(source);
    int64_t shownUntil = 0;  // the end of its last showing, once it appeared
    // Its parts are laid out in order: a line follows the one drawn of it before, or, first in
    // a showing, begins the part shown before again, as after another cue took the screen.
    constexpr size_t nowhere = std::numeric_limits<size_t>::max();
    size_t nextWord = nowhere, partStart = nowhere;
    for (size_t i = first; i < last; ++i) {
      DrawnShowing& showing = showings_[i];
      bool shows = false;
      for (size_t l = 0; l < showing.lines.size(); ++l) {
        std::array<size_t, 2> preferred = {nextWord, shows ? nowhere : partStart};
        if (l == 0) PreferWhereTheLinesGoOn(showing, cue.words, preferred);
        const LineMatch match = MatchLine(showing.lines[l], cue.words, &coverage, preferred);
        if (!match.shows) continue;
        if (!shows) partStart = match.at;
        shows = true;
        nextWord = match.next;
        showing.credited[l] = true;
        coverage.Add(match.parts);
        CountWrongCharacters(showing.lines[l], cue, sight);
      }
      if (!shows) continue;
      const int64_t from = std::max(showing.drawnMs, source.startMs);
      const int64_t to = std::min(showing.clearedMs, source.endMs);
      if (sight.appeared && from > shownUntil && from - shownUntil <= passMs)
        sight.onScreenMs += from - shownUntil;
      sight.onScreenMs += to - from;
      shownUntil = to;
      if (!sight.appeared) sight.appearanceMs = Difference(showing.drawnMs, source.startMs);
      sight.appeared = true;
    }
    if (!sight.appeared) FindNearby(source, cue, first, last, sight);
    for (size_t w = 0; w < cue.words.size(); ++w) {
      if (coverage.Whole(w)) {
        ++sight.wordsDrawn;
      } else if (sight.firstMissingWord.empty()) {
        sight.firstMissingWord = Utf8Of(cue.words[w]);
      }
    }
    return sight;
  }

 private:
  // The showings that overlap the cue's span, as [first, last).
  std::pair<size_t, size_t> ShowingsDuring(const SourceCue& source) const {
    const auto first = std::partition_point(
        showings_.begin(), showings_.end(),
        [&](const DrawnShowing& showing) { return showing.clearedMs <= source.startMs; });
    auto last = first;
    while (last != showings_.end() && last->drawnMs < source.endMs && source.startMs < source.endMs)
      ++last;
    return {static_cast<size_t>(first - showings_.begin()),
            static_cast<size_t>(last - showings_.begin())};
  }

  // The reader's first tick at which its clock counts `frame` frames, in ms after Enter.
  int64_t FrameShownMs(int64_t frame) const {
    return HundredthReaching(frame, view_.frameRate, wrap_) * millisecondsPerHundredth;
  }

  // Half a frame either side of the start; later where the reader's clock cannot show the
  // nearest frame that soon; and one pass, since an entry follows the one it replaces a pass
  // after that one is cleared.
  void SetOnTimeBounds(const SourceCue& source, CueSight& sight) const {
    const int64_t halfFrame = 500 / view_.frameRate;
    int64_t latest = halfFrame;
    for (const int64_t frame : NearestFrames(source.startMs, view_.frameRate))
      latest = std::max(latest, FrameShownMs(frame) - source.startMs);
    sight.earliestOnTimeMs = -halfFrame;
    sight.latestOnTimeMs = latest + passMs;
  }

  // How much of its span an entry from its nearest frames would keep on screen, at the least.
  int64_t BestOnScreenMs(const SourceCue& source) const {
    int64_t least = INT64_MAX;
    for (const int64_t start : NearestFrames(source.startMs, view_.frameRate)) {
      for (const int64_t end : NearestFrames(source.endMs, view_.frameRate)) {
        const int64_t from = std::max(FrameShownMs(start) + passMs, source.startMs);
        const int64_t to = std::min(FrameShownMs(end), source.endMs);
        least = std::min(least, std::max<int64_t>(0, to - from));
      }
    }
    return least;
  }

  Limit LimitOf(const SourceCue& source, const Cue& cue, const Crowding& crowding,
                const CueSight& sight) const {
    if (cue.words.empty()) return Limit::noText;
    if (source.endMs < source.startMs) return Limit::endsBeforeStart;
    if (Wide{sight.spanMs} * view_.frameRate < 1000) return Limit::shorterThanOneFrame;
    if (source.startMs < 0) return Limit::beforeZero;
    if (source.endMs > view_.reachableMs) return Limit::pastWrap;
    // From here on the span lies within the day the reader runs.
    if (view_.tableUsedUp && source.endMs > usedUpMs_) return Limit::beyondTable;
    const int64_t best = BestOnScreenMs(source);
    const int64_t givenWay =
        crowding.fairLossMs + static_cast<int64_t>(crowding.stretches) * FrameMs(view_.frameRate);
    if (crowding.ms > 0 && crowding.atStart) return Limit::crowdedFromStart;
    if (crowding.ms > 0 && !WithinShare(best - givenWay, sight.spanMs)) return Limit::crowded;
    if (!WithinShare(best, sight.spanMs)) return Limit::tooShortForShare;
    return Limit::none;
  }

  static void CountWrongCharacters(const Line& line, const Cue& cue, CueSight& sight) {
    for (const char32_t c : line.characters) {
      if (IsBlank(c) || std::binary_search(cue.characters.begin(), cue.characters.end(), c))
        continue;
      if (sight.wrongCharacters++ == 0) sight.firstWrongCharacter = c;
    }
  }

  // A cue not seen during its span: its text in the nearest entry shown before or after it.
  void FindNearby(const SourceCue& source, const Cue& cue, size_t first, size_t last,
                  CueSight& sight) {
    std::optional<size_t> before, after;
    for (size_t i = first; i > 0 && first - i < nearbyEntries && !before; --i)
      if (Shows(showings_[i - 1], cue)) before = i - 1;
    for (size_t i = last; i < showings_.size() && i - last < nearbyEntries && !after; ++i)
      if (Shows(showings_[i], cue)) after = i;
    if (!before && !after) return;
    const auto distance = [&](size_t i) {
      const DrawnShowing& showing = showings_[i];
      return showing.clearedMs <= source.startMs ? Difference(source.startMs, showing.clearedMs)
                                                 : Difference(showing.drawnMs, source.endMs);
    };
    const size_t nearest = !after                                  ? *before
                           : !before                               ? *after
                           : distance(*before) <= distance(*after) ? *before
                                                                   : *after;
    DrawnShowing& showing = showings_[nearest];
    for (size_t l = 0; l < showing.lines.size(); ++l) {
      if (!MatchLine(showing.lines[l], cue.words).shows) continue;
      showing.credited[l] = true;
      CountWrongCharacters(showing.lines[l], cue, sight);
    }
    sight.appeared = true;
    sight.appearanceMs = Difference(showing.drawnMs, source.startMs);
  }

  static bool Shows(const DrawnShowing& showing, const Cue& cue) {
    return std::any_of(showing.lines.begin(), showing.lines.end(),
                       [&](const Line& line) { return MatchLine(line, cue.words).shows; });
  }

  std::vector<DrawnShowing>& showings_;
  const ScreenView& view_;
  int64_t wrap_;
  int64_t usedUpMs_;
};

// ---- Sentences -------------------------------------------------------------------------------

// Text fit for a terminal: control characters, C1 ones included, as escapes.
std::string Printable(std::string_view utf8) {
  Line line = SourceLine(utf8);
  std::string out;
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char32_t c : line.characters) {
    if (c < 0x20 || c == 0x7F) {
      out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    } else if (c >= 0x80 && c < 0xA0) {
      out += {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
    } else {
      AppendUtf8(c, out);
    }
  }
  return out;
}

std::string CodePointName(char32_t c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) digits += hex[(c >> shift) & 15];
  return "U+" + digits;
}

// "1:02:03.450", or with a sign when negative.
std::string TimeName(int64_t ms) {
  std::string sign = ms < 0 ? "-" : "";
  const uint64_t magnitude = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  const auto two = [](uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  const uint64_t thousandths = magnitude % 1000;
  std::string fraction = std::to_string(thousandths);
  fraction.insert(0, 3 - fraction.size(), '0');
  return sign + std::to_string(magnitude / 3600000) + ":" + two(magnitude / 60000 % 60) + ":" +
         two(magnitude / 1000 % 60) + "." + fraction;
}

// "1 word", "2 words".
std::string Counted(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string CueName(size_t index, const SourceCue& cue) {
  return "cue " + std::to_string(index + 1) + " at " + TimeName(cue.startMs);
}

void AddCueFaults(size_t index, const SourceCue& source, const CueSight& cue, Verdict& verdict) {
  const std::string name = CueName(index, source);
  if (HeldToShare(cue.limit) && !OnScreenLongEnough(cue))
    verdict.faults.push_back(name + ": on screen for " + std::to_string(cue.onScreenMs) +
                             " of its " + std::to_string(cue.spanMs) + " ms");
  if (HeldToOnTime(cue.limit) && !OnTime(cue)) {
    const std::string when =
        !cue.appeared ? "never seen"
        : cue.appearanceMs < 0
            ? "first seen " + std::to_string(-cue.appearanceMs) + " ms before its start"
            : "first seen " + std::to_string(cue.appearanceMs) + " ms after its start";
    verdict.faults.push_back(name + ": " + when +
                             " (on time: " + std::to_string(cue.earliestOnTimeMs) + " to " +
                             std::to_string(cue.latestOnTimeMs) + " ms)");
  }
  if (HeldToAll(cue.limit) && !DrawnWhole(cue))
    verdict.faults.push_back(name + ": " + std::to_string(cue.words - cue.wordsDrawn) + " of " +
                             Counted(cue.words, "word") + " never drawn whole, the first \"" +
                             Printable(cue.firstMissingWord) + "\"");
  if (HeldToLetters(cue.limit) && !InRightLetters(cue))
    verdict.faults.push_back(name + ": " + Counted(cue.wrongCharacters, "character") +
                             " drawn that its text does not hold, the first " +
                             CodePointName(cue.firstWrongCharacter));
}

}  // namespace

std::string_view LimitName(Limit limit) {
  switch (limit) {
    case Limit::none:
      return "none";
    case Limit::noText:
      return "no text";
    case Limit::endsBeforeStart:
      return "ends before it starts";
    case Limit::shorterThanOneFrame:
      return "shorter than one reader frame";
    case Limit::beforeZero:
      return "starts before the reader's 0";
    case Limit::pastWrap:
      return "ends after the reader's frame count wraps or the day ends";
    case Limit::beyondTable:
      return "ends after the reader used up its 8191 entries";
    case Limit::tooShortForShare:
      return "too short for its share of time on screen even from its nearest frames";
    case Limit::crowded:
      return "on screen with more cues than the reader's two lines hold, for more than a fair "
             "share of them leaves it";
    case Limit::crowdedFromStart:
      return "on screen with more cues than the reader's two lines hold from its start, beside "
             "one starting then";
  }
  return {};
}

ScreenView ViewScreen(std::span<const SourceCue> cues, std::string_view convertedFile,
                      int32_t frameRate) {
  fake::Reset();
  subtitleTable = SubtitleTable{};
  playback = PlaybackState{};
  const std::string rate = std::to_string(frameRate);
  fake::AddFile("film.sub", convertedFile);
  fake::SetCommandLine({"kestrova", "film.sub", rate});
  ScreenView view;
  view.opens = LoadSubtitles() == LoadOutcome::loaded;
  if (!view.opens) subtitleTable.entryCount = 0;
  view.entriesRead = subtitleTable.entryCount;
  playback.frameRate = FrameRateOf(ShortArgument(2));
  view.frameRate = playback.frameRate;

  const Replay replay = RunClock(view.frameRate);
  view.reachableMs = replay.reachableMs;
  view.tableUsedUp = replay.tableUsedUp;
  std::vector<DrawnShowing> showings;
  for (const Showing& showing : replay.showings) {
    DrawnShowing drawn{showing.drawnMs, showing.clearedMs, {}, {}};
    std::string text;
    for (uint8_t l = 0; l < showing.lineCount; ++l) {
      drawn.lines.push_back(DrawnLine(showing.lines[l]));
      text += (l > 0 ? "|" : "") + showing.lines[l];
    }
    drawn.credited.assign(drawn.lines.size(), false);
    const bool hasWords = std::any_of(drawn.lines.begin(), drawn.lines.end(),
                                      [](const Line& line) { return line.WordCount() > 0; });
    if (hasWords && showing.clearedMs - showing.drawnMs <= passMs)
      view.flashes.push_back({showing.entry, showing.drawnMs, text});
    showings.push_back(std::move(drawn));
  }

  CueReader reader(showings, view, replay.reachableMs / millisecondsPerHundredth, replay.usedUpMs);
  const CrowdedStretches crowded(cues, view.frameRate);
  for (size_t i = 0; i < cues.size(); ++i)
    view.cues.push_back(reader.Read(cues[i], crowded.Of(i, cues[i], view.frameRate)));
  for (const DrawnShowing& showing : showings) {
    for (size_t l = 0; l < showing.lines.size(); ++l) {
      if (showing.credited[l] || showing.lines[l].WordCount() == 0) continue;
      if (view.linesShowingNoCue++ == 0)
        view.firstLineShowingNoCue = Utf8Of(showing.lines[l].characters);
    }
  }
  return view;
}

bool HeldToShare(Limit limit) {
  return limit == Limit::none;
}

// A cue too short for its share of time on screen is still held to the other properties.
bool HeldToAll(Limit limit) {
  return HeldToShare(limit) || limit == Limit::tooShortForShare;
}

bool HeldToOnTime(Limit limit) {
  return HeldToAll(limit) || limit == Limit::crowded;
}

bool HeldToLetters(Limit limit) {
  return HeldToOnTime(limit) || limit == Limit::crowdedFromStart;
}

bool WithinShare(int64_t onScreenMs, int64_t spanMs) {
  return Wide{onScreenMs} * shareOnScreen.denominator >= Wide{shareOnScreen.numerator} * spanMs;
}

bool OnScreenLongEnough(const CueSight& cue) {
  return WithinShare(cue.onScreenMs, cue.spanMs);
}

bool OnTime(const CueSight& cue) {
  return cue.appeared && cue.appearanceMs >= cue.earliestOnTimeMs &&
         cue.appearanceMs <= cue.latestOnTimeMs;
}

bool DrawnWhole(const CueSight& cue) {
  return cue.wordsDrawn == cue.words;
}

bool InRightLetters(const CueSight& cue) {
  return cue.wrongCharacters == 0;
}

Verdict CheckProperties(std::span<const SourceCue> cues, const ScreenView& view) {
  Verdict verdict;
  if (!view.opens) verdict.faults.push_back("the reader refuses the file");
  for (size_t i = 0; i < cues.size() && i < view.cues.size(); ++i) {
    const CueSight& cue = view.cues[i];
    const char* held = HeldToAll(cue.limit) ? ": not held to its share of time on screen"
                       : HeldToOnTime(cue.limit)
                           ? ": held only to appearing on time and to its letters"
                       : HeldToLetters(cue.limit) ? ": held only to its letters"
                                                  : ": not held to the properties";
    if (cue.limit != Limit::none && cue.limit != Limit::noText)
      verdict.notes.push_back(CueName(i, cues[i]) + ": " + std::string(LimitName(cue.limit)) +
                              held);
    AddCueFaults(i, cues[i], cue, verdict);
  }
  for (const Flash& flash : view.flashes)
    verdict.faults.push_back("entry " + std::to_string(flash.entry + 1) +
                             " on screen for a single pass at " + TimeName(flash.atMs) + ": \"" +
                             Printable(flash.text) + "\"");
  if (view.linesShowingNoCue > 0)
    verdict.faults.push_back(Counted(view.linesShowingNoCue, "drawn line") +
                             " showing no cue near its time, the first \"" +
                             Printable(view.firstLineShowingNoCue) + "\"");
  if (view.tableUsedUp) verdict.notes.push_back("the reader used up its 8191 entries and stopped");
  verdict.holds = verdict.faults.empty();
  return verdict;
}

Tally TallyCues(const ScreenView& view) {
  Tally tally;
  for (const CueSight& cue : view.cues) {
    if (cue.limit == Limit::noText) continue;
    ++tally.cues;
    if (HeldToShare(cue.limit)) {
      ++tally.heldToShare;
      tally.onScreen += OnScreenLongEnough(cue);
    }
    if (cue.limit == Limit::crowded || cue.limit == Limit::crowdedFromStart) {
      ++tally.crowded;
      tally.crowdedOnScreen += OnScreenLongEnough(cue);
    }
    if (HeldToLetters(cue.limit)) {
      ++tally.heldToLetters;
      tally.rightLetters += InRightLetters(cue);
    }
    if (HeldToOnTime(cue.limit)) {
      ++tally.heldToOnTime;
      tally.onTime += OnTime(cue);
    }
    if (!HeldToAll(cue.limit)) continue;
    ++tally.heldToAll;
    tally.whole += DrawnWhole(cue);
  }
  return tally;
}

}  // namespace viewer
