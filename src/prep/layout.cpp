#include "prep/layout.h"

#include <algorithm>
#include <iterator>

#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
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

  void AddLine(std::string_view line) {
    if (!line_.empty()) EndLine();
    line_ = line;
    EndLine();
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

// The source's own lines, where there are at most two and each fits.
bool KeepsItsLines(std::string_view plain, const LineMeasure& measure) {
  size_t lines = 0;
  for (size_t end = plain.find('\n'); end != std::string_view::npos; end = plain.find('\n')) {
    const std::string_view line = plain.substr(0, end);
    if (++lines > 2 || !measure.Fits(line)) return false;
    plain.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

bool LineMeasure::Fits(std::string_view line) const {
  if (line.size() > subtitleLineCapacity) return false;
  if (!measureWidths) return true;
  int width = 0;
  for (const char c : line) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x80) return MeasuredWidth(line) <= static_cast<int>(readerWidth);
    width += asciiAdvances[byte];
  }
  return width <= static_cast<int>(readerWidth);
}

bool StartMeasuring(LineMeasure& measure) {
  measure.measureWidths = OpenMeasureFont(subtitleFont, subtitleSize);
  if (!measure.measureWidths) return false;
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
  return static_cast<uint8_t>(std::min<uint32_t>(layout.lineCount, UINT8_MAX));
}

namespace {

// `plain`'s lines joined by blanks into `oneLine`, or nothing when that does not fit a line.
void JoinOnOneLine(std::string_view plain, const LineMeasure& measure, std::string& oneLine) {
  oneLine.clear();
  if (plain.size() > subtitleLineCapacity + 1) return;
  oneLine = plain.substr(0, plain.empty() ? 0 : plain.size() - 1);
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  if (!measure.Fits(oneLine)) oneLine.clear();
}

}  // namespace

void LayOut(std::string_view plain, const LineMeasure& measure, Layout& layout) {
  std::string withoutBars;
  if (plain.find('|') != std::string_view::npos) {
    withoutBars = plain;
    for (size_t bar = withoutBars.find('|'); bar != std::string::npos;
         bar = withoutBars.find('|', bar))
      withoutBars.replace(bar, 1, barStandIn);
    plain = withoutBars;
  }
  JoinOnOneLine(plain, measure, layout.oneLine);
  layout.parts.clear();
  layout.partCount = 0;
  layout.lineCount = 0;
  layout.rewrapped = !KeepsItsLines(plain, measure);
  LineBuilder builder(measure, layout);
  if (!layout.rewrapped) {
    for (size_t end = plain.find('\n'); end != std::string_view::npos; end = plain.find('\n')) {
      builder.AddLine(plain.substr(0, end));
      plain.remove_prefix(end + 1);
    }
    return builder.Finish();
  }
  // The lines joined into one text and broken again at its blanks.
  size_t start = 0;
  for (size_t i = 0; i <= plain.size(); ++i) {
    if (i < plain.size() && plain[i] != ' ' && plain[i] != '\n' && plain[i] != '\t') continue;
    builder.AddWord(plain.substr(start, i - start));
    start = i + 1;
  }
  builder.Finish();
}
