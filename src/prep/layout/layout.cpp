#include "prep/layout/layout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
#include "prep/common/workers.h"
#include "prep/parse/cue_text.h"
#include "presentation/reader_layout.h"

namespace {

// The reader splits an entry at its first "|": one inside a line is drawn as a broken bar.
constexpr std::string_view barStandIn = "\xC2\xA6";

bool IsContinuation(char c) {
  return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

// The length of the UTF-8 character at the front of `text` (1 for a stray byte).
size_t CharacterLength(std::string_view text) {
  const size_t length = Utf8SequenceLength(static_cast<uint8_t>(text[0]));
  if (length == 0 || length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if (!IsContinuation(text[i])) return 1;
  return length;
}

class LineBuilder {
 public:
  LineBuilder(const LineMeasure& measure, Layout& layout) : measure_(measure), layout_(layout) {}

  void AddWord(std::string_view word) {
    if (word.empty()) return;
    if (!line_.empty() && measure_.Fits(line_ + " " + std::string(word))) {
      (line_ += ' ') += word;
      return;
    }
    if (!line_.empty()) EndLine();
    if (measure_.Fits(word)) {
      line_ = word;
      return;
    }
    // Too long for a line of its own: broken between characters.
    while (!word.empty()) {
      const size_t length = CharacterLength(word);
      if (!line_.empty() && !measure_.Fits(line_ + std::string(word.substr(0, length)))) EndLine();
      line_ += word.substr(0, length);
      word.remove_prefix(length);
    }
  }

  void Finish() {
    if (!line_.empty()) EndLine();
    if (layout_.lineCount % 2 == 1) layout_.parts += '\n';
  }

 private:
  // Lines go in pairs, "one|two\n"; each pair is a part, an entry of its own.
  void EndLine() {
    if (layout_.lineCount % 2 == 0)
      ++layout_.partCount;
    else
      layout_.parts += '|';
    layout_.parts += line_;
    if (layout_.lineCount % 2 == 1) layout_.parts += '\n';
    ++layout_.lineCount;
    line_.clear();
  }

  const LineMeasure& measure_;
  Layout& layout_;
  std::string line_;
};

// How many lines the source's own lines are, where there are at most two and each fits.
std::optional<uint32_t> KeptLineCount(std::string_view plain, const LineMeasure& measure) {
  uint32_t lines = 0;
  for (size_t end = plain.find('\n'); end != std::string_view::npos; end = plain.find('\n')) {
    const std::string_view line = plain.substr(0, end);
    if (++lines > 2 || !measure.Fits(line)) return std::nullopt;
    plain.remove_prefix(end + 1);
  }
  return lines;
}

// Room for a line.
using LineRoom = std::array<char, subtitleLineCapacity>;

// `plain`'s lines joined by blanks, written into `room`; empty when that does not fit a line.
std::string_view JoinedOnOneLine(std::string_view plain, const LineMeasure& measure,
                                 LineRoom& room) {
  if (plain.empty() || plain.size() > room.size() + 1) return {};
  const std::string_view lines = plain.substr(0, plain.size() - 1);
  std::replace_copy(lines.begin(), lines.end(), room.begin(), '\n', ' ');
  const std::string_view joined(room.data(), lines.size());
  return measure.Fits(joined) ? joined : std::string_view();
}

// The source's own `lineCount` lines (at most two, each fitting) as the one part they make, and
// all of them on one line where `joinedFits`.
void KeepLines(std::string_view plain, uint32_t lineCount, bool joinedFits, Layout& layout) {
  layout.parts.assign(plain);
  if (lineCount == 2) layout.parts[layout.parts.find('\n')] = '|';
  layout.partCount = lineCount == 0 ? 0 : 1;
  layout.lineCount = lineCount;
  layout.rewrapped = false;
  layout.oneLine.clear();
  if (!joinedFits) return;
  layout.oneLine.assign(plain, 0, plain.size() - 1);
  std::replace(layout.oneLine.begin(), layout.oneLine.end(), '\n', ' ');
}

// Whether the source's own lines, kept, fit one line joined: one line always does.
bool JoinedFits(std::string_view plain, uint32_t lineCount, const LineMeasure& measure) {
  LineRoom room;
  return lineCount == 1 || !JoinedOnOneLine(plain, measure, room).empty();
}

// A piece of a text that is broken into parts of near-equal length: a word, or a character of a
// word too long for a line, with how good a place to break the gap before it is.
struct Piece {
  std::string_view text;
  bool blankBefore;  // a word after a blank, not a character within a word
  int breakBefore;   // 3 a line of the source ends there, 2 a sentence, 1 a clause, 0 a word
};

// How good a break after `word` is: after the end of a sentence, or of a clause.
int BreakAfter(std::string_view word) {
  constexpr std::string_view sentenceEnds[] = {".", "!", "?", "…", "。", "！", "？"};
  constexpr std::string_view clauseEnds[] = {",", ";", ":", "，", "、", "；", "："};
  while (!word.empty() && (word.back() == '"' || word.back() == '\'' || word.back() == ')'))
    word.remove_suffix(1);
  for (const std::string_view end : sentenceEnds)
    if (word.ends_with(end)) return 2;
  for (const std::string_view end : clauseEnds)
    if (word.ends_with(end)) return 1;
  return 0;
}

// The words of `plain`, and the characters of those too long for a line.
std::vector<Piece> PiecesOf(std::string_view plain, const LineMeasure& measure) {
  std::vector<Piece> pieces;
  bool lineEnded = false;
  size_t start = 0;
  for (size_t i = 0; i <= plain.size(); ++i) {
    const bool end = i == plain.size();
    if (!end && plain[i] != ' ' && plain[i] != '\n' && plain[i] != '\t') continue;
    std::string_view word = plain.substr(start, i - start);
    start = i + 1;
    if (!word.empty()) {
      int quality = pieces.empty() ? 0 : lineEnded ? 3 : BreakAfter(pieces.back().text);
      bool blank = true;
      const bool whole = measure.Fits(word);
      while (!word.empty()) {
        const size_t length = whole ? word.size() : CharacterLength(word);
        pieces.push_back({word.substr(0, length), blank, quality});
        word.remove_prefix(length);
        blank = false;
        quality = BreakAfter(pieces.back().text);
      }
      lineEnded = false;
    }
    lineEnded = lineEnded || (!end && plain[i] == '\n');
  }
  return pieces;
}

// Pieces [from, to) as one display line.
std::string LineOf(std::span<const Piece> pieces, size_t from, size_t to) {
  std::string line;
  for (size_t i = from; i < to; ++i) {
    if (i > from && pieces[i].blankBefore) line += ' ';
    line += pieces[i].text;
  }
  return line;
}

// The bytes of pieces [from, to) laid on one line.
size_t BytesOf(std::span<const Piece> pieces, size_t from, size_t to) {
  size_t bytes = 0;
  for (size_t i = from; i < to; ++i)
    bytes += pieces[i].text.size() + (i > from && pieces[i].blankBefore ? 1 : 0);
  return bytes;
}

// Where a line of pieces from `from` that fits ends at the latest.
size_t FullLineEnd(std::span<const Piece> pieces, size_t from, const LineMeasure& measure) {
  size_t to = from;
  while (to < pieces.size() && measure.Fits(LineOf(pieces, from, to + 1))) ++to;
  return to;
}

// A part of pieces [from, to) as two lines of near-equal length, broken where the text breaks
// best; false when they do not fit two lines.
bool TwoLines(std::span<const Piece> pieces, size_t from, size_t to, const LineMeasure& measure,
              std::string& part) {
  if (measure.Fits(LineOf(pieces, from, to))) return part = LineOf(pieces, from, to), true;
  constexpr int64_t bytesAQualityIsWorth = 6;
  size_t best = 0;
  int64_t bestScore = INT64_MIN;
  for (size_t at = from + 1; at < to; ++at) {
    if (!measure.Fits(LineOf(pieces, from, at)) || !measure.Fits(LineOf(pieces, at, to))) continue;
    const auto first = static_cast<int64_t>(BytesOf(pieces, from, at));
    const auto second = static_cast<int64_t>(BytesOf(pieces, at, to));
    const int64_t score = pieces[at].breakBefore * bytesAQualityIsWorth - std::max(first, second);
    if (score > bestScore) std::tie(best, bestScore) = std::pair(at, score);
  }
  if (best == 0) return false;
  part = LineOf(pieces, from, best) + "|" + LineOf(pieces, best, to);
  return true;
}

// The end of the part that starts at `from`, `parts` parts being left for the pieces from
// there: as near the share of an equal split as the breaks allow, better breaks weighing more.
size_t PartEnd(std::span<const Piece> pieces, size_t from, uint32_t parts,
               const LineMeasure& measure) {
  if (parts == 1) return pieces.size();
  constexpr int64_t bytesAQualityIsWorth = 8;
  const auto share = static_cast<int64_t>(BytesOf(pieces, from, pieces.size()) / parts);
  const size_t firstLineEnd = FullLineEnd(pieces, from, measure);
  size_t best = firstLineEnd;
  int64_t bestScore = INT64_MIN;
  for (size_t to = from + 1; to <= pieces.size() - 1; ++to) {
    // A part of two lines at most: its second line starts where the fullest first line ends.
    if (to > firstLineEnd && !measure.Fits(LineOf(pieces, firstLineEnd, to))) break;
    const auto bytes = static_cast<int64_t>(BytesOf(pieces, from, to));
    const int64_t score = pieces[to].breakBefore * bytesAQualityIsWorth - std::abs(bytes - share);
    if (score > bestScore) std::tie(best, bestScore) = std::pair(to, score);
  }
  return best;
}

// `plain` as `parts` parts of near-equal length, each of two lines at most; false when the
// pieces do not go into that many.
bool BalancedParts(std::string_view plain, uint32_t parts, const LineMeasure& measure,
                   Layout& layout) {
  const std::vector<Piece> pieces = PiecesOf(plain, measure);
  std::string laidOut;
  uint32_t lines = 0;
  size_t from = 0;
  for (uint32_t left = parts; left > 0; --left) {
    const size_t to = PartEnd(pieces, from, left, measure);
    std::string part;
    if (to <= from || !TwoLines(pieces, from, to, measure, part)) return false;
    lines += part.find('|') == std::string::npos ? 1 : 2;
    (laidOut += part) += '\n';
    from = to;
  }
  if (from < pieces.size()) return false;
  layout.parts = std::move(laidOut);
  layout.partCount = parts;
  layout.lineCount = lines;
  return true;
}

}  // namespace

bool LineMeasure::Fits(std::string_view line) const {
  if (line.size() > subtitleLineCapacity) return false;
  if (!measureWidths) return true;
  int width = 0;
  for (const char c : line) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x80) return NonAsciiWidth(line) <= static_cast<int>(readerWidth);
    width += asciiAdvances[byte];
  }
  return width <= static_cast<int>(readerWidth);
}

int LineMeasure::NonAsciiWidth(std::string_view line) const {
  char32_t characters[subtitleLineCapacity];
  const ptrdiff_t count = DecodeUtf8(line, characters, std::size(characters));
  if (count < 0 || line.size() > std::size(characters)) return LockedMeasuredWidth(line);
  int width = 0;
  for (ptrdiff_t i = 0; i < count; ++i) {
    const char32_t c = characters[i];
    if (c >= advances.size()) return LockedMeasuredWidth(line);
    width += Advance(c);
  }
  return width;
}

int LineMeasure::Advance(char32_t c) const {
  const int known = advances[c].load(std::memory_order_relaxed);
  if (known >= 0) return known;
  std::string one;
  AppendUtf8(one, c);
  const int measured = LockedMeasuredWidth(one);
  advances[c].store(measured, std::memory_order_relaxed);
  return measured;
}

int LineMeasure::LockedMeasuredWidth(std::string_view text) const {
  const std::lock_guard lock(measuring);
  return MeasuredWidth(text);
}

bool StartMeasuring(LineMeasure& measure) {
  constexpr char32_t planeSize = 0x10000;
  measure.measureWidths = OpenMeasureFont(subtitleFont, subtitleSize);
  if (!measure.measureWidths) return false;
  measure.advances = std::vector<std::atomic<int>>(planeSize);
  for (std::atomic<int>& advance : measure.advances) advance = -1;
  for (size_t c = 1; c < std::size(measure.asciiAdvances); ++c) {
    const char character = static_cast<char>(c);
    measure.asciiAdvances[c] = MeasuredWidth(std::string_view(&character, 1));
  }
  return true;
}

void StopMeasuring(LineMeasure& measure) {
  if (measure.measureWidths) CloseMeasureFont();
  measure.measureWidths = false;
}

uint8_t DisplayLinesOf(const Layout& layout) {
  if (!layout.oneLine.empty()) return 1;
  // Past here a cue has no line to share: it needs two at least, or shows nothing. Split over
  // successive entries it needs more than one entry's two, though each part may hold a line.
  constexpr uint32_t moreThanAnEntry = 3;
  const uint32_t lines =
      layout.partCount > 1 ? std::max(layout.lineCount, moreThanAnEntry) : layout.lineCount;
  return static_cast<uint8_t>(std::min<uint32_t>(lines, UINT8_MAX));
}

void LayoutStore::Add(uint64_t textOffset, const Layout& layout) {
  stored_.push_back({textOffset, text_.size(), layout.parts.size(),
                     static_cast<uint32_t>(layout.oneLine.size()), layout.partCount,
                     layout.lineCount, layout.rewrapped});
  (text_ += layout.parts) += layout.oneLine;
}

void LayoutStore::Append(const LayoutStore& other, const Held& held) {
  for (Stored stored : other.stored_) {
    if (!held(stored.textOffset)) continue;
    const uint64_t at = std::exchange(stored.at, text_.size());
    text_.append(other.text_, at, stored.partsSize + stored.oneLineSize);
    stored_.push_back(stored);
  }
}

void LayoutStore::KeepOnly(const Held& held) {
  LayoutStore kept;
  kept.Append(*this, held);
  *this = std::move(kept);
}

void LayoutStore::Sort() {
  const auto byText = [](const Stored& a, const Stored& b) { return a.textOffset < b.textOffset; };
  if (!std::is_sorted(stored_.begin(), stored_.end(), byText))
    std::sort(stored_.begin(), stored_.end(), byText);
  // A cue out of order is laid out again on each reading of its file, the same way each time.
  const auto same = [](const Stored& a, const Stored& b) { return a.textOffset == b.textOffset; };
  stored_.erase(std::unique(stored_.begin(), stored_.end(), same), stored_.end());
}

bool LayoutStore::Find(uint64_t textOffset, Layout& layout) const {
  const auto found = std::lower_bound(
      stored_.begin(), stored_.end(), textOffset,
      [](const Stored& stored, uint64_t offset) { return stored.textOffset < offset; });
  if (found == stored_.end() || found->textOffset != textOffset) return false;
  layout.parts.assign(text_, found->at, found->partsSize);
  layout.oneLine.assign(text_, found->at + found->partsSize, found->oneLineSize);
  layout.partCount = found->partCount;
  layout.lineCount = found->lineCount;
  layout.rewrapped = found->rewrapped;
  return true;
}

namespace {

// The display lines of a cue's plain lines: most keep their one or two lines and are counted
// without laying them out; the others are laid out, into `laidOut` where `kept`.
uint8_t LayOutCue(std::string_view plain, uint64_t textOffset, const LineMeasure& measure,
                  const LayoutStore::Held& kept, LayoutStore& laidOut) {
  if (plain.find('|') == std::string_view::npos) {
    const std::optional<uint32_t> kept = KeptLineCount(plain, measure);
    if (kept && *kept == 0) return 0;
    if (kept) return JoinedFits(plain, *kept, measure) ? 1 : static_cast<uint8_t>(*kept);
  }
  Layout layout;
  LayOut(plain, measure, layout);
  if (kept(textOffset)) laidOut.Add(textOffset, layout);
  return DisplayLinesOf(layout);
}

}  // namespace

LaidOutBatch LayOutCues(std::string_view text, const CueList& list, const LineMeasure& measure,
                        const LayoutStore::Held& kept) {
  constexpr size_t leastCuesShared = 16384;
  LaidOutBatch batch;
  batch.displayLines.resize(list.cues.size());
  std::mutex storing;
  InShares(list.cues.size(), leastCuesShared, [&](size_t from, size_t to) {
    std::string plain;
    LayoutStore laidOut;
    for (size_t i = from; i < to; ++i) {
      const Cue& cue = list.cues[i];
      PlainLines(text.substr(cue.textOffset, cue.textSize), list.format, plain);
      batch.displayLines[i] = LayOutCue(plain, cue.textOffset, measure, kept, laidOut);
    }
    // The shares come in any order: the stores are sorted for finding.
    const std::lock_guard lock(storing);
    batch.laidOut.push_back(std::move(laidOut));
  });
  return batch;
}

void LayOut(std::string_view plain, const LineMeasure& measure, Layout& layout) {
  std::string withoutBars;
  if (plain.find('|') != std::string_view::npos) {
    withoutBars = plain;
    for (size_t bar = withoutBars.find('|'); bar != std::string::npos;
         bar = withoutBars.find('|', bar))
      withoutBars.replace(bar, 1, barStandIn);
    plain = withoutBars;
  }
  const std::optional<uint32_t> kept = KeptLineCount(plain, measure);
  if (kept) return KeepLines(plain, *kept, JoinedFits(plain, *kept, measure), layout);
  LineRoom room;
  layout.oneLine = JoinedOnOneLine(plain, measure, room);
  layout.parts.clear();
  layout.partCount = 0;
  layout.lineCount = 0;
  layout.rewrapped = true;
  // The lines joined into one text and broken again at its blanks.
  LineBuilder builder(measure, layout);
  size_t start = 0;
  for (size_t i = 0; i <= plain.size(); ++i) {
    if (i < plain.size() && plain[i] != ' ' && plain[i] != '\n' && plain[i] != '\t') continue;
    builder.AddWord(plain.substr(start, i - start));
    start = i + 1;
  }
  builder.Finish();
  // Split over several entries, the parts are made alike in length, so that none is a sliver.
  constexpr uint32_t mostBalancedParts = 16;
  if (layout.partCount > 1 && layout.partCount <= mostBalancedParts)
    BalancedParts(plain, layout.partCount, measure, layout);
  // Broken again into a single line (runs of blanks made one), that line is the one to share.
  if (layout.oneLine.empty() && layout.lineCount == 1)
    layout.oneLine.assign(layout.parts, 0, layout.parts.size() - 1);
}

void KeptLayout(std::string_view plain, uint8_t displayLines, Layout& layout) {
  const auto lineCount = static_cast<uint32_t>(std::count(plain.begin(), plain.end(), '\n'));
  KeepLines(plain, lineCount, displayLines == 1, layout);
}
