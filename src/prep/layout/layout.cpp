#include "prep/layout/layout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>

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

// The source's own `lineCount` lines (at most two, each fitting) as the one part they make.
void KeepLines(std::string_view plain, uint32_t lineCount, const LineMeasure& measure,
               Layout& layout) {
  layout.parts.assign(plain);
  if (lineCount == 2) layout.parts[layout.parts.find('\n')] = '|';
  layout.partCount = lineCount == 0 ? 0 : 1;
  layout.lineCount = lineCount;
  layout.rewrapped = false;
  if (lineCount == 1) {
    layout.oneLine.assign(plain, 0, plain.size() - 1);
  } else {
    LineRoom room;
    layout.oneLine = JoinedOnOneLine(plain, measure, room);
  }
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

uint8_t DisplayLinesOf(std::string_view plain, const LineMeasure& measure) {
  // Most cues keep their one or two lines: counted without laying them out.
  if (plain.find('|') == std::string_view::npos) {
    LineRoom room;
    if (!JoinedOnOneLine(plain, measure, room).empty()) return 1;
    const std::optional<uint32_t> kept = KeptLineCount(plain, measure);
    if (kept) return static_cast<uint8_t>(*kept);
  }
  Layout layout;
  LayOut(plain, measure, layout);
  return DisplayLinesOf(layout);
}

uint8_t DisplayLinesOf(const Layout& layout) {
  if (!layout.oneLine.empty()) return 1;
  // Past here a cue has no line to share: it needs two at least, or shows nothing.
  return static_cast<uint8_t>(std::min<uint32_t>(layout.lineCount, UINT8_MAX));
}

void CountDisplayLines(std::string_view text, CueList& list, const LineMeasure& measure) {
  constexpr size_t leastCuesShared = 16384;
  InShares(list.cues.size(), leastCuesShared, [&](size_t from, size_t to) {
    std::string plain;
    for (Cue& cue : std::span(list.cues).subspan(from, to - from)) {
      PlainLines(text.substr(cue.textOffset, cue.textSize), list.format, plain);
      cue.displayLines = DisplayLinesOf(plain, measure);
    }
  });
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
  if (kept) return KeepLines(plain, *kept, measure, layout);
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
  // Broken again into a single line (runs of blanks made one), that line is the one to share.
  if (layout.oneLine.empty() && layout.lineCount == 1)
    layout.oneLine.assign(layout.parts, 0, layout.parts.size() - 1);
}
