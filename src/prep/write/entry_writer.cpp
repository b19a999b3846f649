#include "prep/write/entry_writer.h"

#include <charconv>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "prep/common/workers.h"
#include "prep/parse/cue_text.h"
#include "subtitles/subtitle_table.h"

namespace {

// The entries are written in chunks of this many, laid out on as many threads as the processor
// has cores to spare; a file of fewer than two chunks is written on this thread alone.
constexpr size_t chunkEntries = 2048;

// A cue as a chunk wrote it, and what its layout did to it.
struct LaidOutCue {
  uint32_t index;
  std::optional<FindingKind> finding;  // split or wrapped
};

// Which of the parts of a cue split over successive entries one entry of it shows: [first, end)
// of its `parts` that have a time of their own, none where first == end.
struct PartsShown {
  uint32_t cue;
  uint32_t parts;
  uint32_t first;
  uint32_t end;
};

// Where the chunk keeps a line it wrote, and what it shows: an entry without its text, until the
// chunk's lines stand still.
struct LineOrigin {
  WrittenEntry entry;
  size_t textOffset;
};

// What a chunk of entries makes: its lines and what its layouts found, put together in the
// entries' order.
struct Chunk {
  std::string lines;
  std::vector<LineOrigin> origins;  // of each line, when they are taken as entries
  uint64_t count = 0;
  Findings findings;  // parts lost
  std::vector<LaidOutCue> laidOut;
  std::vector<PartsShown> partsShown;
  int64_t lastStart = 0;  // of its last entry
};

// Writes the entries of one chunk, each cue as it was laid out.
class ChunkWriter {
 public:
  ChunkWriter(const WriteSource& source, bool keepOrigins, Chunk& chunk)
      : source_(source), keepOrigins_(keepOrigins), chunk_(chunk) {}

  void Write(std::span<const Entry> entries) {
    for (const Entry& entry : entries) entry.second == noCue ? Alone(entry) : Together(entry);
    chunk_.lastStart = entries.back().start;
  }

 private:
  const Layout& LaidOut(uint32_t index, Layout& layout) {
    const TimedCue& cue = source_.timeline.cues[index];
    if (!source_.timeline.layouts.Find(cue.textOffset, layout)) {
      PlainLines(source_.text.substr(cue.textOffset, cue.textSize), source_.list.format, plain_);
      KeptLayout(plain_, cue.displayLines, layout);
    }
    std::optional<FindingKind> finding;
    if (layout.partCount > 1)
      finding = FindingKind::split;
    else if (layout.rewrapped)
      finding = FindingKind::wrapped;
    if (chunk_.laidOut.empty() || chunk_.laidOut.back().index != index)
      chunk_.laidOut.push_back({index, finding});
    return layout;
  }

  // The line of an entry that shows part `part` of the `parts` of cue `cue`, or the upper cue of
  // two.
  void Line(int64_t start, int64_t end, std::string_view text, uint32_t cue, uint32_t part = 0,
            uint32_t parts = 1) {
    ++chunk_.count;
    // Both fit 32 bits: 11 characters each at most.
    char number[24];
    std::string& lines = chunk_.lines;
    lines += '{';
    lines.append(number, std::to_chars(number, number + sizeof number, start).ptr);
    lines += "}{";
    lines.append(number, std::to_chars(number, number + sizeof number, end).ptr);
    lines += '}';
    if (keepOrigins_) {
      const WrittenEntry entry{
          static_cast<int32_t>(start), static_cast<int32_t>(end), {}, cue, part, parts};
      chunk_.origins.push_back({entry, lines.size()});
    }
    (lines += text) += '\n';
  }

  // A cue on its own: its parts one after another over its span, each for a share that follows
  // its length, cut to the entry's own range.
  void Alone(const Entry& entry) {
    const TimedCue& cue = source_.timeline.cues[entry.first];
    const Layout& layout = LaidOut(entry.first, first_);
    std::string_view parts = layout.parts;
    if (layout.partCount == 1)
      return Line(entry.start, entry.end, parts.substr(0, parts.size() - 1), entry.first);
    const int32_t rate = source_.timeline.readerRate;
    PartPlace place{0, layout.partCount, 0, parts.size()};
    uint32_t lost = 0;
    PartsShown shown{entry.first, 0, 0, 0};
    for (size_t end = parts.find('\n'); end != std::string_view::npos; end = parts.find('\n')) {
      const uint32_t part = place.before;
      const int64_t from = PartBoundary(cue, place, rate);
      ++place.before;
      place.bytesBefore += end + 1;
      const int64_t to = PartBoundary(cue, place, rate);
      const int64_t shownFrom = std::max<int64_t>(from, entry.start);
      const int64_t shownTo = std::min<int64_t>(to, entry.end);
      if (from == to) {
        ++lost;
      } else {
        if (shownFrom < shownTo) {
          if (shown.first == shown.end) shown.first = shown.parts;
          shown.end = shown.parts + 1;
          Line(shownFrom, shownTo, parts.substr(0, end), entry.first, part, layout.partCount);
        }
        ++shown.parts;
      }
      parts.remove_prefix(end + 1);
    }
    chunk_.partsShown.push_back(shown);
    if (lost > 0 && entry.start == cue.start) {
      Tally& tally =
          chunk_.findings.Add(FindingKind::partLost, [&] { return source_.list.LineOf(cue); });
      if (tally.count == 1) tally.values = {FindingValue::Number(lost)};
    }
  }

  // Two cues of a line each, the earlier above: of a cue of two lines, the earlier's last line
  // and the later's first, the lines read last and to be read first.
  void Together(const Entry& entry) {
    const Layout& one = LaidOut(entry.first, first_);
    const Layout& two = LaidOut(entry.second, second_);
    pair_.assign(OneLineOf(one, true));
    (pair_ += '|') += OneLineOf(two, false);
    Line(entry.start, entry.end, pair_, entry.first);
  }

  // The one line a cue shows beside another: all of it where it fits one, else the last or the
  // first line of its part of two.
  static std::string_view OneLineOf(const Layout& layout, bool last) {
    if (!layout.oneLine.empty()) return layout.oneLine;
    const std::string_view part = std::string_view(layout.parts).substr(0, layout.parts.size() - 1);
    const size_t bar = part.find('|');
    return last ? part.substr(bar + 1) : part.substr(0, bar);
  }

  const WriteSource& source_;
  const bool keepOrigins_;
  Chunk& chunk_;
  std::string plain_, pair_;
  Layout first_, second_;
};

// Where the gathered lines go: held for the file, or taken as entries by another writer.
struct LineTaker {
  HeldLines* held;
  const EntryTaker* take;
};

// Gathers the chunks in order: their lines counted and handed on, their findings kept, each
// cue's counted at its first entry.
class Gatherer {
 public:
  Gatherer(const WriteSource& source, const LineTaker& taker, std::string& reason,
           Findings& findings)
      : source_(source), taker_(taker), reason_(reason), findings_(findings) {
    laidOut_.assign(source.timeline.cues.size(), false);
  }

  bool KeepsOrigins() const { return taker_.take != nullptr; }

  bool Take(Chunk& chunk) {
    for (const LaidOutCue& cue : chunk.laidOut) {
      if (laidOut_[cue.index]) continue;
      laidOut_[cue.index] = true;
      if (cue.finding)
        findings_.Add(*cue.finding,
                      [&] { return source_.list.LineOf(source_.timeline.cues[cue.index]); });
    }
    findings_.Append(chunk.findings);
    for (const PartsShown& shown : chunk.partsShown) Cover(shown);
    // No entry of a cue starts after its end: the cues that end by this chunk's last entry have
    // had all theirs.
    Finish(chunk.lastStart);
    const bool written = chunk.count == 0 || Hand(chunk);
    chunk.lines.clear();
    chunk.origins.clear();
    chunk.count = 0;
    chunk.findings = {};
    chunk.laidOut.clear();
    chunk.partsShown.clear();
    return written;
  }

  // The split cues that are still to be counted, once every entry is gathered.
  void Finish() { Finish(std::numeric_limits<int64_t>::max()); }

  uint64_t Lines() const { return lines_; }

 private:
  bool Hand(const Chunk& chunk) {
    lines_ += chunk.count;
    if (taker_.held) return taker_.held->Take(chunk.lines, chunk.count, reason_);
    entries_.clear();
    for (const LineOrigin& origin : chunk.origins) {
      WrittenEntry entry = origin.entry;
      const size_t end = chunk.lines.find('\n', origin.textOffset);
      entry.text = std::string_view(chunk.lines).substr(origin.textOffset, end - origin.textOffset);
      entries_.push_back(entry);
    }
    return (*taker_.take)(entries_);
  }

  // The parts of a split cue shown so far: its entries come in time order, and so do the parts
  // each shows.
  struct Coverage {
    uint32_t parts;
    uint32_t shown = 0;
    uint32_t next = 0;  // after the last part shown
  };

  void Cover(const PartsShown& shown) {
    Coverage& coverage = covered_.try_emplace(shown.cue, Coverage{shown.parts}).first->second;
    const uint32_t from = std::max(shown.first, coverage.next);
    if (shown.end > from) coverage.shown += shown.end - from;
    coverage.next = std::max(coverage.next, shown.end);
  }

  // Counts the split cues that end by `time` and that their entries did not show whole: they
  // gave way to others before all their parts with a time of their own were shown.
  void Finish(int64_t time) {
    for (auto it = covered_.begin(); it != covered_.end();) {
      const TimedCue& cue = source_.timeline.cues[it->first];
      if (cue.end > time) {
        ++it;
        continue;
      }
      const Coverage& coverage = it->second;
      const uint32_t hidden = coverage.parts - coverage.shown;
      if (hidden > 0) {
        Tally& tally =
            findings_.Add(FindingKind::partHidden, [&] { return source_.list.LineOf(cue); });
        if (tally.count == 1) tally.values = {FindingValue::Number(hidden)};
      }
      it = covered_.erase(it);
    }
  }

  const WriteSource& source_;
  const LineTaker& taker_;
  std::string& reason_;
  Findings& findings_;
  std::vector<WrittenEntry> entries_;
  uint64_t lines_ = 0;
  std::vector<bool> laidOut_;
  std::map<uint32_t, Coverage> covered_;  // split cues, until their end
};

std::span<const Entry> ChunkOf(const std::vector<Entry>& entries, size_t chunk) {
  const size_t from = chunk * chunkEntries;
  return std::span(entries).subspan(from, std::min(chunkEntries, entries.size() - from));
}

size_t WorkerCount(size_t chunks) {
  return chunks < 2 ? 0 : std::min(SpareCores(), chunks);
}

// The chunks laid out by `workers` threads, chunk k by worker k mod `workers`, into a ring of two
// slots more than workers, and gathered in order here: memory stays bounded by the ring. A worker
// waits only while its slot still holds an earlier chunk; the gatherer waits only for the next
// chunk, whose worker has made all its earlier ones: neither waits for ever.
class Ring {
 public:
  Ring(const WriteSource& source, bool keepOrigins, size_t workers)
      : source_(source),
        keepOrigins_(keepOrigins),
        workers_(workers),
        chunks_(ChunkCount(source)),
        slots_(workers + 2),
        made_(slots_.size(), false) {}

  // Whether every chunk was handed on, or nothing when the system would not start the threads;
  // every worker has stopped when this returns.
  std::optional<bool> Run(Gatherer& gatherer) {
    std::vector<std::thread> threads;
    for (size_t worker = 0; worker < workers_; ++worker) {
      try {
        threads.emplace_back([this, worker] { Work(worker); });
      } catch (const std::system_error&) {
        Stop();
        break;
      }
    }
    std::optional<bool> gathered;
    if (threads.size() == workers_) gathered = Gather(gatherer);
    for (std::thread& thread : threads) thread.join();
    return gathered;
  }

  static size_t ChunkCount(const WriteSource& source) {
    return (source.timeline.entries.size() + chunkEntries - 1) / chunkEntries;
  }

 private:
  void Work(size_t worker) {
    for (size_t chunk = worker; chunk < chunks_; chunk += workers_) {
      const size_t slot = chunk % slots_.size();
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || chunk < gathered_ + slots_.size(); });
        if (stopped_) return;
      }
      ChunkWriter(source_, keepOrigins_, slots_[slot])
          .Write(ChunkOf(source_.timeline.entries, chunk));
      const std::lock_guard lock(mutex_);
      made_[slot] = true;
      changed_.notify_all();
    }
  }

  bool Gather(Gatherer& gatherer) {
    for (size_t chunk = 0; chunk < chunks_; ++chunk) {
      const size_t slot = chunk % slots_.size();
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return made_[slot]; });
      }
      const bool taken = gatherer.Take(slots_[slot]);
      const std::lock_guard lock(mutex_);
      made_[slot] = false;
      gathered_ = chunk + 1;
      stopped_ = !taken;
      changed_.notify_all();
      if (!taken) return false;
    }
    return true;
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

  const WriteSource& source_;
  const bool keepOrigins_;
  const size_t workers_;
  const size_t chunks_;
  std::vector<Chunk> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> made_;  // guarded by the mutex, as the two below
  size_t gathered_ = 0;
  bool stopped_ = false;
};

// The chunks one after another on this thread.
bool WriteHere(const WriteSource& source, Gatherer& gatherer) {
  Chunk chunk;
  for (size_t index = 0; index < Ring::ChunkCount(source); ++index) {
    ChunkWriter(source, gatherer.KeepsOrigins(), chunk)
        .Write(ChunkOf(source.timeline.entries, index));
    if (!gatherer.Take(chunk)) return false;
  }
  return true;
}

// Makes every entry's line, on the cores to spare, and hands the lines to `taker` in order; false
// as soon as it fails.
bool Gather(const WriteSource& source, const LineTaker& taker, std::string& reason,
            Findings& findings, uint64_t& lines) {
  Gatherer gatherer(source, taker, reason, findings);
  const size_t workers = WorkerCount(Ring::ChunkCount(source));
  std::optional<bool> laidOut;
  if (workers > 0) laidOut = Ring(source, gatherer.KeepsOrigins(), workers).Run(gatherer);
  // Where no thread could be started, nothing was gathered: all of it on this thread.
  if (!laidOut) laidOut = WriteHere(source, gatherer);
  gatherer.Finish();
  lines = gatherer.Lines();
  return *laidOut;
}

}  // namespace

WriteOutcome WriteFile(const WriteSource& source, const Destination& destination, bool force,
                       bool allEntries) {
  WriteOutcome outcome;
  Output output(destination, force);
  // A file of more entries than the reader reads is written as it is laid out.
  HeldLines held(output, allEntries, source.timeline.entries.size() <= subtitleSlotCount);
  const bool laidOut =
      Gather(source, {&held, nullptr}, outcome.reason, outcome.findings, outcome.lines);
  if (!laidOut) {
    output.Discard();
    return outcome;
  }
  if (outcome.lines == 0) return outcome.end = WriteEnd::noLines, outcome;
  if (outcome.lines > subtitleSlotCount && !allEntries)
    return outcome.end = WriteEnd::tooManyLines, outcome;
  if (!held.PassHeld(outcome.reason) || !output.Finish(outcome.reason)) {
    output.Discard();
    return outcome;
  }
  outcome.end = WriteEnd::written;
  return outcome;
}

bool TakeEntries(const WriteSource& source, const EntryTaker& take, Findings& findings) {
  std::string reason;
  uint64_t lines = 0;
  return Gather(source, {nullptr, &take}, reason, findings, lines);
}
