#include "prep/entry_writer.h"

#include <charconv>
#include <vector>

#include "prep/cue_text.h"

namespace {

constexpr size_t blockSize = size_t{1} << 20;

class EntryWriter {
 public:
  EntryWriter(const WriteSource& source, const std::function<bool(std::string_view)>& write,
              Findings* findings)
      : source_(source), write_(write), findings_(findings) {
    if (write_) block_.reserve(blockSize + 256);
    if (findings_) laidOut_.assign(source.list.cues.size(), false);
  }

  bool Run() {
    for (const Entry& entry : source_.timeline.entries) {
      if (entry.second == noCue ? !Alone(entry) : !Together(entry)) return false;
    }
    return !write_ || write_(block_);
  }

  uint64_t Lines() const { return lines_; }

 private:
  const Layout& LaidOut(uint32_t index, Layout& layout) {
    const Cue& cue = source_.list.cues[index];
    PlainLines(source_.text.substr(cue.textOffset, cue.textSize), source_.list.format, plain_);
    LayOut(plain_, source_.measure, layout);
    if (findings_ && !laidOut_[index]) {
      laidOut_[index] = true;
      if (layout.partCount > 1)
        findings_->Add(FindingKind::split, cue.line);
      else if (layout.rewrapped)
        findings_->Add(FindingKind::wrapped, cue.line);
    }
    return layout;
  }

  bool Line(int64_t start, int64_t end, std::string_view text) {
    ++lines_;
    if (!write_) return true;
    // Both fit 32 bits: 11 characters each at most.
    char number[24];
    block_ += '{';
    block_.append(number, std::to_chars(number, number + sizeof number, start).ptr);
    block_ += "}{";
    block_.append(number, std::to_chars(number, number + sizeof number, end).ptr);
    block_ += '}';
    (block_ += text) += '\n';
    if (block_.size() < blockSize) return true;
    const bool written = write_(block_);
    block_.clear();
    return written;
  }

  // A cue on its own: its parts one after another over its span, each for a share that follows
  // its length, cut to the entry's own range.
  bool Alone(const Entry& entry) {
    const Cue& cue = source_.list.cues[entry.first];
    const Layout& layout = LaidOut(entry.first, first_);
    std::string_view parts = layout.parts;
    if (layout.partCount == 1)
      return Line(entry.start, entry.end, parts.substr(0, parts.size() - 1));
    const uint64_t total = parts.size();
    uint64_t before = 0;
    uint64_t lost = 0;
    for (size_t end = parts.find('\n'); end != std::string_view::npos; end = parts.find('\n')) {
      const int64_t from = PartBoundary(cue, before, total);
      before += end + 1;
      const int64_t to = PartBoundary(cue, before, total);
      const int64_t shownFrom = std::max<int64_t>(from, entry.start);
      const int64_t shownTo = std::min<int64_t>(to, entry.end);
      if (from == to) ++lost;
      if (shownFrom < shownTo && !Line(shownFrom, shownTo, parts.substr(0, end))) return false;
      parts.remove_prefix(end + 1);
    }
    if (findings_ && lost > 0 && entry.start == cue.start) {
      Tally& tally = findings_->Add(FindingKind::partLost, cue.line);
      if (tally.count == 1) tally.a = Counted(lost, "part", "parts");
    }
    return true;
  }

  // Two cues that fit a line each, the earlier above.
  bool Together(const Entry& entry) {
    const Layout& one = LaidOut(entry.first, first_);
    const Layout& two = LaidOut(entry.second, second_);
    pair_.assign(one.oneLine);
    (pair_ += '|') += two.oneLine;
    return Line(entry.start, entry.end, pair_);
  }

  const WriteSource& source_;
  const std::function<bool(std::string_view)>& write_;
  Findings* findings_;
  std::vector<bool> laidOut_;
  std::string block_, plain_, pair_;
  Layout first_, second_;
  uint64_t lines_ = 0;
};

}  // namespace

bool WriteEntries(const WriteSource& source, const std::function<bool(std::string_view)>& write,
                  uint64_t& lines, Findings* findings) {
  EntryWriter writer(source, write, findings);
  const bool written = writer.Run();
  lines = writer.Lines();
  return written;
}

std::string WrittenText(const WriteSource& source) {
  std::string text;
  uint64_t lines = 0;
  WriteEntries(
      source,
      [&text](std::string_view block) {
        text += block;
        return true;
      },
      lines, nullptr);
  return text;
}
