// Arbitrary bytes as the subtitle file film.sub. For every input the loader must either refuse
// the file before any window, the file closed, or return a table of 1 to 111 byte texts with
// startFrame <= endFrame, at most 8191 of them, zero entries behind them; and argument 2 must
// give a frame rate from 1 to 30.
//
// The first three bytes shape the run, the rest is the file:
//   [chunk] the file is handed out this many bytes a read (0: all in one read)
//   [error] 0: no read error; otherwise reading fails after (error - 1) / 254 of the file
//   [rate]  0: no argument 2; otherwise argument 2 is the next rate - 1 bytes
// Each input is loaded twice: as shaped, and as the bytes before the read error in one read.
// The two loads must agree, since a read error keeps what was read and neither block
// boundaries nor short reads may change a line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"

namespace {

constexpr std::string_view fileName = "film.sub";

struct Shape {
  size_t chunk;
  ptrdiff_t readErrorAt;  // -1: none
  std::optional<std::string_view> rate;
  std::string_view file;
};

struct Outcome {
  bool refused;
  uint16_t entryCount;
  int32_t frameRate;
};

const SubtitleTable zeroTable{};
SubtitleTable shapedTable;  // the entries of the shaped load, to compare the plain one with

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "loader broke its promise: %s\n", promise);
  std::abort();
}

Shape ReadShape(std::string_view input) {
  Shape shape{SIZE_MAX, -1, std::nullopt, {}};
  auto take = [&input]() -> uint8_t {
    if (input.empty()) return 0;
    const auto byte = static_cast<uint8_t>(input.front());
    input.remove_prefix(1);
    return byte;
  };
  const uint8_t chunk = take();
  const uint8_t error = take();
  const uint8_t rate = take();
  if (chunk != 0) shape.chunk = chunk;
  if (rate != 0) {
    shape.rate = input.substr(0, rate - 1u);
    input.remove_prefix(shape.rate->size());
  }
  shape.file = input;
  if (error != 0) shape.readErrorAt = static_cast<ptrdiff_t>((error - 1u) * input.size() / 254);
  return shape;
}

void CheckTable() {
  const uint16_t count = subtitleTable.entryCount;
  Require(count <= subtitleSlotCount, "at most 8191 entries");
  for (uint16_t i = 0; i < count; ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    Require(entry.textLength >= 1 && entry.textLength <= subtitleTextCapacity,
            "every text holds 1 to 111 bytes");
    Require(entry.startFrame <= entry.endFrame, "startFrame <= endFrame");
    const std::string_view text = EntryText(entry);
    Require(text.find_first_of("\r\n") == std::string_view::npos, "no CR or LF in a text");
  }
  const size_t behind = (subtitleSlotCount - count) * sizeof(SubtitleEntry);
  Require(std::memcmp(&subtitleTable.slots[count], zeroTable.slots, behind) == 0,
          "the slots behind the entries stay zero entries");
}

Outcome Load(const Shape& shape) {
  fake::Reset();
  subtitleTable = SubtitleTable{};
  fake::AddFile(fileName, shape.file, shape.readErrorAt, shape.chunk);
  if (shape.rate)
    fake::SetCommandLine({"kestrova", fileName, *shape.rate});
  else
    fake::SetCommandLine({"kestrova", fileName});

  Outcome outcome{LoadSubtitles() == LoadOutcome::refused, subtitleTable.entryCount,
                  FrameRateOf(ShortArgument(2))};

  Require(!fake::FileIsOpen(), "the file is closed");
  Require(!fake::WindowOpen() && fake::Calls({"InitGraph"}).empty(), "no window is opened");
  Require(fake::Drawing().empty(), "nothing is drawn");
  Require(outcome.frameRate >= lowestFrameRate && outcome.frameRate <= highestFrameRate,
          "frameRate in the reader's range");
  if (!outcome.refused) CheckTable();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Shape shaped = ReadShape({reinterpret_cast<const char*>(data), size});
  const Outcome shapedLoad = Load(shaped);
  const size_t loadedBytes = shapedLoad.entryCount * sizeof(SubtitleEntry);
  if (!shapedLoad.refused) std::memcpy(shapedTable.slots, subtitleTable.slots, loadedBytes);

  Shape plain = shaped;
  plain.chunk = SIZE_MAX;
  plain.readErrorAt = -1;
  if (shaped.readErrorAt >= 0) plain.file = shaped.file.substr(0, shaped.readErrorAt);
  const Outcome plainLoad = Load(plain);

  const char* const agreement = "short reads and a read error keep what was read, as read";
  Require(plainLoad.refused == shapedLoad.refused, agreement);
  if (!shapedLoad.refused) {
    Require(plainLoad.entryCount == shapedLoad.entryCount, agreement);
    Require(plainLoad.frameRate == shapedLoad.frameRate, agreement);
    Require(std::memcmp(shapedTable.slots, subtitleTable.slots, loadedBytes) == 0, agreement);
  }
  return 0;
}
