/*
 * Checks the queue between key presses and the code that reads them: at most 31 codes, the oldest
 * dropped first, a pair kept or dropped as one. The overflow rows build their presses and expected
 * codes with the small list helpers, queue press by press and then drain the buffer.
 */
#include "platform/common/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/row_name.h"

namespace {

// Each key press queues one code or one key pair (0 first).
using Press = std::vector<uint8_t>;

std::vector<uint8_t> Drain(KeyBuffer& buffer) {
  std::vector<uint8_t> codes;
  while (buffer.Waiting()) codes.push_back(buffer.Take());
  return codes;
}

std::vector<uint8_t> Codes(uint8_t first, uint8_t last) {
  std::vector<uint8_t> codes;
  // Counts in an int, since a uint8_t would wrap from 255 to 0 and never pass a last code of 255.
  for (int code = first; code <= last; ++code) codes.push_back(static_cast<uint8_t>(code));
  return codes;
}

struct OverflowCase {
  const char* name;
  std::vector<Press> presses;
  std::vector<uint8_t> kept;
};

std::vector<Press> Singles(uint8_t first, uint8_t last) {
  std::vector<Press> presses;
  for (uint8_t code : Codes(first, last)) presses.push_back({code});
  return presses;
}

std::vector<Press> Then(std::vector<Press> presses, std::vector<Press> more) {
  presses.insert(presses.end(), more.begin(), more.end());
  return presses;
}

std::vector<uint8_t> Join(std::vector<uint8_t> codes, std::vector<uint8_t> more) {
  codes.insert(codes.end(), more.begin(), more.end());
  return codes;
}

// A pair 0, 59 and 30 single codes make 32, one too many. Dropping just the 0 would leave 59 to be
// read as a key of its own, so both go and 30 codes remain. A pair arriving after 31 singles needs
// two places, so codes 1 and 2 go.
const OverflowCase overflowCases[] = {
    {"31 codes fit", Singles(1, 31), Codes(1, 31)},
    {"the 32nd drops the oldest", Singles(1, 32), Codes(2, 32)},
    {"40 codes keep the last 31", Singles(1, 40), Codes(10, 40)},
    {"a pair at the head goes whole", Then({{0, 59}}, Singles(1, 30)), Codes(1, 30)},
    {"a pair at the head goes whole, leaving room", Then({{0, 59}}, Singles(1, 29)),
     Join({0, 59}, Codes(1, 29))},
    {"a pair arriving in a full buffer", Then(Singles(1, 31), {{0, 72}}),
     Join(Codes(3, 31), {0, 72})},
    {"pairs behind each other", Then(Then({{0, 59}, {0, 60}}, Singles(1, 28)), Singles(100, 100)),
     Join(Join({0, 60}, Codes(1, 28)), {100})},
};

class KeyBufferOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(KeyBufferOverflow, KeepsTheNewest31CodesDroppingPairsWhole) {
  KeyBuffer buffer;
  // A new buffer is closed and would ignore the presses.
  buffer.SetOpen(true);
  for (const Press& press : GetParam().presses) buffer.Queue(press.data(), press.size());
  EXPECT_EQ(Drain(buffer), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(, KeyBufferOverflow, testing::ValuesIn(overflowCases), RowName());

TEST(KeyBuffer, ClosedQueuesNothingAndReadsZeroAtOnce) {
  KeyBuffer buffer;
  const uint8_t enter = 13;
  buffer.Queue(&enter, 1);
  EXPECT_FALSE(buffer.Waiting());
  EXPECT_EQ(buffer.Take(), 0);
  buffer.SetOpen(true);
  buffer.Queue(&enter, 1);
  // Closing also discards the code queued just before.
  buffer.SetOpen(false);
  EXPECT_FALSE(buffer.Waiting());
  EXPECT_EQ(buffer.Take(), 0);
}

TEST(KeyBuffer, TakesOldestFirstAndZeroWhenEmpty) {
  KeyBuffer buffer;
  buffer.SetOpen(true);
  const uint8_t pair[2] = {0, 107};
  buffer.Queue(pair, 2);
  // This 0 is the first half of the pair, while the last one below means empty; Waiting tells them
  // apart.
  EXPECT_EQ(buffer.Take(), 0);
  EXPECT_TRUE(buffer.Waiting());
  EXPECT_EQ(buffer.Take(), 107);
  EXPECT_FALSE(buffer.Waiting());
  EXPECT_EQ(buffer.Take(), 0);
}

}  // namespace
