#include "prep/write/held_output.h"

#include "platform/output_file.h"
#include "prep/common/findings.h"
#include "subtitles/subtitle_table.h"

bool Output::Write(std::string_view block, std::string& reason) {
  if (!open_ && !Open(reason)) return false;
  if (destination_.memory) return *destination_.memory += block, true;
  return OutputWrite(block, reason);
}

bool Output::Finish(std::string& reason) {
  if (!open_ && !Open(reason)) return false;
  open_ = false;
  if (destination_.memory) return true;
  switch (OutputFinish(force_, reason)) {
    case OutputEnd::written:
      return true;
    case OutputEnd::exists:
      reason = Sentence(FindingKind::outputTakenMeanwhile, 1, 0, {});
      return false;
    case OutputEnd::failed:
      break;
  }
  return false;
}

void Output::Discard() {
  if (open_ && !destination_.memory) OutputDiscard();
  open_ = false;
}

bool Output::Open(std::string& reason) {
  if (destination_.memory) destination_.memory->clear();
  open_ = destination_.memory || OutputOpen(destination_.output, reason);
  return open_;
}

bool HeldLines::Take(std::string_view block, uint64_t lines, std::string& reason) {
  lines_ += lines;
  if (state_ == holding_ && lines_ > subtitleSlotCount) {
    state_ = allEntries_ ? passing_ : counting_;
    if (state_ == counting_) held_ = {};
  }
  if (state_ == holding_) return held_ += block, true;
  return state_ == counting_ || (PassHeld(reason) && output_.Write(block, reason));
}

bool HeldLines::PassHeld(std::string& reason) {
  const bool passed = held_.empty() || output_.Write(held_, reason);
  held_ = {};
  return passed;
}
