#include "presentation/clock_face.h"

#include <gtest/gtest.h>

#include "presentation/reader_window.h"
#include "support/reader_fixture.h"
#include "support/row_name.h"

namespace {

struct LabelCase {
  int32_t frameRate;
  int32_t position;
  std::string_view label;
};

// Position 1499 at 25 is 59 whole seconds and 24 frames, and one more frame makes a minute.
// Positions below zero show as zero. Minutes are padded to three digits but not cut to them:
// 1500000 gives "1000:00.00".
const LabelCase labelCases[] = {
    {25, 0, "000:00.00"},
    {25, -7, "000:00.00"},
    {25, INT32_MIN, "000:00.00"},
    {25, 9, "000:00.09"},
    {25, 25, "000:01.00"},
    {25, 59, "000:02.09"},
    {25, 1499, "000:59.24"},
    {25, 1500, "001:00.00"},
    {25, 89999, "059:59.24"},
    {25, 149999, "099:59.24"},
    {25, 1499999, "999:59.24"},
    {25, 1500000, "1000:00.00"},
    {25, INT32_MAX, "1431655:45.22"},
    {30, 29, "000:00.29"},
    {30, 30, "000:01.00"},
    {30, 1800, "001:00.00"},
    {1, 61, "001:01.00"},
    {1, 0, "000:00.00"},
};

// A row named by what it shows: "minus_7_at_25_fps".
std::string LabelCaseName(const testing::TestParamInfo<LabelCase>& info) {
  return SpeltName(std::to_string(info.param.position)) + "_at_" +
         std::to_string(info.param.frameRate) + "_fps";
}

class PositionLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(PositionLabel, GivesMinutesSecondsAndFrames) {
  EXPECT_EQ(AsView(FormatPosition(GetParam().position, GetParam().frameRate)), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(, PositionLabel, testing::ValuesIn(labelCases), LabelCaseName);

// The label in the label's style, measured in it, then the subtitle text style for what follows.
std::vector<std::string> ClockFaceCalls(std::string_view label) {
  return {"GraphSetColor(yellow)", "GraphSetTextStyle(0,0,2)",   "GraphSetTextJustify(0,0)",
          LabelDrawing(label),     "GraphSetTextStyle(20,0,20)", "GraphSetTextJustify(1,0)",
          "GraphSetColor(white)"};
}

const LabelCase faceCases[] = {
    {25, 0, "000:00.00"}, {25, 1500000, "1000:00.00"}, {25, -40, "000:00.00"}};

class ClockFace : public testing::TestWithParam<LabelCase> {
 protected:
  void SetUp() override { StartFresh(); }
};

TEST_P(ClockFace, DrawsTheLabelAtTheBottomRightAndLeavesTheSubtitleStyle) {
  DrawClockFace(GetParam().position, GetParam().frameRate);
  // The whole log is compared in order, so an added, absent or moved call fails, including those
  // that restore the subtitle style after the label.
  EXPECT_EQ(fake::Log(), ClockFaceCalls(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(, ClockFace, testing::ValuesIn(faceCases), LabelCaseName);

TEST(OpenReaderWindow, Opens470By70InMode13WithDriver3) {
  StartFresh();
  EXPECT_TRUE(OpenReaderWindow());
  EXPECT_EQ(fake::Log(),
            (std::vector<std::string>{"GraphSetWindowSize(470,70)", "InitGraph(Kestrova)"}));
}

TEST(OpenReaderWindow, TellsWhenTheWindowDidNotOpen) {
  StartFresh();
  // With this set, a failed opening must come back as false rather than end the program.
  fake::SetWindowOpens(false);
  EXPECT_FALSE(OpenReaderWindow());
}

}  // namespace
