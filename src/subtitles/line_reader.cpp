#include "subtitles/line_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr uint8_t lineFeed = 10;
constexpr uint8_t carriageReturn = 13;
constexpr uint8_t endOfFileMark = 26;  // Ctrl-Z

constexpr size_t blockSize = 256 * 1024;
uint8_t block[blockSize];
size_t blockPosition = 0;
size_t blockEnd = 0;
bool fileEnded = false;

// True when a byte is available at blockPosition, reading the next block if needed.
bool HaveByte() {
  if (blockPosition < blockEnd) return true;
  if (fileEnded) return false;
  const ptrdiff_t count = FileRead(block, blockSize);
  if (count <= 0) {
    fileEnded = true;
    return false;
  }
  blockPosition = 0;
  blockEnd = static_cast<size_t>(count);
  return true;
}

void EndFile() {
  fileEnded = true;
  blockPosition = blockEnd;
}

bool IsTerminator(uint8_t byte) {
  return byte == lineFeed || byte == carriageReturn;
}

// Sixteen bytes compared at once, which every processor's vector unit does in one step.
typedef uint8_t ByteVector __attribute__((vector_size(16)));

constexpr ByteVector EveryLane(uint8_t value) {
  return ByteVector{value, value, value, value, value, value, value, value,
                    value, value, value, value, value, value, value, value};
}

// True when any lane of a comparison's result is set.
template <typename Lanes>
bool AnyLaneSet(Lanes lanes) {
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// First LF or CR in [from, to), or byte 26 too when `orMark`; `to` when there is none.
// The skipped part of a long line goes by a vector at a time.
const uint8_t* FindLineEnd(const uint8_t* from, const uint8_t* to, bool orMark) {
  const uint8_t mark = orMark ? endOfFileMark : lineFeed;
  const ByteVector lineFeeds = EveryLane(lineFeed);
  const ByteVector carriageReturns = EveryLane(carriageReturn);
  const ByteVector marks = EveryLane(mark);
  while (to - from >= static_cast<ptrdiff_t>(sizeof(ByteVector))) {
    ByteVector bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    const auto hits = (bytes == lineFeeds) | (bytes == carriageReturns) | (bytes == marks);
    if (AnyLaneSet(hits)) break;
    from += sizeof(ByteVector);
  }
  while (from < to && !IsTerminator(*from) && *from != mark) ++from;
  return from;
}

// Consumes the terminator at blockPosition when there is one; true if so.
bool TakeTerminator() {
  const uint8_t byte = block[blockPosition];
  if (!IsTerminator(byte)) return false;
  ++blockPosition;
  if (byte == carriageReturn && HaveByte() && block[blockPosition] == lineFeed) ++blockPosition;
  return true;
}

// Copies the line's bytes up to its terminator or the end of the block, as far as room allows.
void CopyLineBytes(ShortString& line) {
  const size_t room = shortStringCapacity - line.length;
  const uint8_t* from = block + blockPosition;
  const uint8_t* to = FindLineEnd(from, block + std::min(blockEnd, blockPosition + room), false);
  const size_t count = static_cast<size_t>(to - from);
  std::memcpy(line.text + line.length, from, count);
  line.length = static_cast<uint8_t>(line.length + count);
  blockPosition += count;
}

// Skips the rest of a line past its first 255 bytes; byte 26 there ends the file.
void SkipLineBytes() {
  const uint8_t* skippedEnd = FindLineEnd(block + blockPosition, block + blockEnd, true);
  blockPosition = static_cast<size_t>(skippedEnd - block);
  if (blockPosition < blockEnd && *skippedEnd == endOfFileMark) EndFile();
}

}  // namespace

void StartLineReader() {
  blockPosition = 0;
  blockEnd = 0;
  fileEnded = false;
}

bool ReadLine(ShortString& line) {
  if (!HaveByte() || block[blockPosition] == endOfFileMark) {
    EndFile();
    return false;
  }
  line.length = 0;
  while (HaveByte()) {
    if (TakeTerminator()) return true;
    if (line.length < shortStringCapacity)
      CopyLineBytes(line);
    else
      SkipLineBytes();
  }
  return true;
}
