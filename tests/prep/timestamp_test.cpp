#include "prep/parse/timestamp.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

struct TimeRow {
  const char* name;
  const char* text;
  TimeReading reading;
  int64_t milliseconds;
};

// Hours may be absent and may have up to nine digits, while minutes take two. The fraction counts
// as decimal places, not as a number of milliseconds: ",25" is 250 ms, ".5" is 500 ms, and the
// fourth digit of ",2345" is dropped without rounding. A well-formed time with 60 seconds or 61
// minutes is out of range rather than malformed. The longest row, 999999999 hours, is why the
// result needs 64 bits.
const TimeRow timeRows[] = {
    {"SubRip", "00:01:02,500", TimeReading::read, 62500},
    {"WebVTT point", "00:01:02.500", TimeReading::read, 62500},
    {"no hours", "01:02.5", TimeReading::read, 62500},
    {"wide hours", "100:00:00.000", TimeReading::read, 360000000},
    {"no fraction", "00:00:01", TimeReading::read, 1000},
    {"two fraction digits", "00:00:04,25", TimeReading::read, 4250},
    {"extra fraction digits", "00:00:01,2345", TimeReading::read, 1234},
    {"blanks around", "  00:00:01,000\t", TimeReading::read, 1000},
    {"negative", "-00:00:01,000", TimeReading::read, -1000},
    {"seconds out of range", "00:00:60,000", TimeReading::outOfRange, 0},
    {"minutes out of range", "00:61:00,000", TimeReading::outOfRange, 0},
    {"hours past nine digits", "204963823041:13:02,065", TimeReading::outOfRange, 0},
    {"nine hour digits", "999999999:00:00,000", TimeReading::read, INT64_C(3599999996400000)},
    {"one minute digit", "00:1:02,500", TimeReading::malformed, 0},
    {"letters", "00:0a:02,500", TimeReading::malformed, 0},
    {"empty", "", TimeReading::malformed, 0},
    {"fraction mark only", "00:00:01,", TimeReading::malformed, 0},
    {"seconds only", "62", TimeReading::malformed, 0},
    {"trailing text", "00:00:01,000x", TimeReading::malformed, 0},
};

class Timestamps : public testing::TestWithParam<TimeRow> {};

TEST_P(Timestamps, AreReadWithTheirRangesChecked) {
  int64_t milliseconds = 0;
  // ASSERT stops the row at a wrong verdict, so the value below is not compared after a failed
  // read.
  ASSERT_EQ(ReadTimestamp(GetParam().text, milliseconds), GetParam().reading);
  if (GetParam().reading == TimeReading::read) {
    EXPECT_EQ(milliseconds, GetParam().milliseconds);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Timestamps, testing::ValuesIn(timeRows), RowName());

struct TimeLineRow {
  const char* name;
  const char* text;
  TimeReading reading;
  int64_t start;
  int64_t end;
};

// Lines in the shape rippers write and near it, each read alike whichever way it is read.
const TimeLineRow timeLineRows[] = {
    {"usual", "00:01:02,500 --> 01:02:03,004", TimeReading::read, 62500, 3723004},
    {"points", "00:00:01.000 --> 00:00:02.000", TimeReading::read, 1000, 2000},
    {"largest usual", "99:59:59,999 --> 99:59:59,999", TimeReading::read, 359999999, 359999999},
    {"one hour digit", "0:00:01,000 --> 1:00:02,000", TimeReading::read, 1000, 3602000},
    {"three hour digits", "100:00:00,000 --> 100:00:00,001", TimeReading::read, 360000000,
     360000001},
    {"nine hour digits", "0:00:00,000 --> 999999999:00:00,000", TimeReading::read, 0,
     3599999996400000},
    {"ten hour digits", "0:00:00,000 --> 1000000000:00:00,000", TimeReading::outOfRange, 0, 0},
    {"settings after", "00:00:01,000 --> 00:00:02,000 line:0", TimeReading::read, 1000, 2000},
    {"tab after", "00:00:01,000 --> 00:00:02,000\tx", TimeReading::read, 1000, 2000},
    {"blanks around the arrow", "00:00:01,000  -->  00:00:02,000", TimeReading::read, 1000, 2000},
    {"short end fraction", "00:00:01,000 --> 00:00:02,50", TimeReading::read, 1000, 2500},
    {"end seconds out of range", "00:00:01,000 --> 00:00:60,000", TimeReading::outOfRange, 0, 0},
    {"start minutes out of range", "00:60:01,000 --> 01:00:02,000", TimeReading::outOfRange, 0, 0},
    {"letter in the end", "00:00:01,000 --> 00:0a:02,000", TimeReading::malformed, 0, 0},
    {"text after the end", "00:00:01,000 --> 00:00:02,000x", TimeReading::malformed, 0, 0},
    {"colon for the fraction", "00:00:01:000 --> 00:00:02,000", TimeReading::malformed, 0, 0},
};

// One bad time decides for the whole line, whether it is the start or the end. After the end time
// a blank or a tab closes the number and the rest is ignored, but a letter right behind it makes
// the line malformed. Hours of one or three digits must give the same kind of result as the usual
// two: 1:00:02,000 is 3602000 ms.
class UsualTimeLines : public testing::TestWithParam<TimeLineRow> {};

TEST_P(UsualTimeLines, AreReadAsTheRulesSay) {
  const TimeLine times = ReadTimeLine(GetParam().text);
  ASSERT_EQ(times.reading, GetParam().reading);
  if (times.reading == TimeReading::read) {
    EXPECT_EQ(times.start, GetParam().start);
    EXPECT_EQ(times.end, GetParam().end);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, UsualTimeLines, testing::ValuesIn(timeLineRows), RowName());

TEST(TimeLines, IgnoreWhatFollowsTheEndTime) {
  // The settings hold digits and colons of their own, as in "X1:100", and these must not run into
  // the end time.
  const TimeLine times = ReadTimeLine("00:00:01,000 --> 00:00:02,500 X1:100 X2:600 align:start");
  EXPECT_EQ(times.reading, TimeReading::read);
  EXPECT_EQ(times.start, 1000);
  EXPECT_EQ(times.end, 2500);
}

TEST(TimeLines, ThatHoldAnOutOfRangeTimeSaySo) {
  EXPECT_EQ(ReadTimeLine("00:00:01,000 --> 204963823041:13:02,065").reading,
            TimeReading::outOfRange);
  // An arrow with one dash is an error of form, so it is malformed although both times are in
  // range.
  EXPECT_EQ(ReadTimeLine("00:00:01,000 -> 00:00:02,000").reading, TimeReading::malformed);
}

}  // namespace
