#include "presentation/clock_face.h"

#include <gtest/gtest.h>

#include "playback/reader_fixture.h"
#include "presentation/reader_window.h"

namespace {

struct LabelCase {
  int32_t frameRate;
  int32_t position;
  std::string_view label;
};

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

TEST(FormatPosition, GivesMinutesSecondsAndFrames) {
  for (const LabelCase& row : labelCases) {
    EXPECT_EQ(AsView(FormatPosition(row.position, row.frameRate)), row.label)
        << row.position << " at " << row.frameRate << " fps";
  }
}

// The label in the label's style, measured in it, then the subtitle text style for what follows.
std::vector<std::string> ClockFaceCalls(std::string_view label) {
  const std::string text(label);
  return {"GraphSetColor(yellow)", "GraphSetTextStyle(0,0,2)",   "GraphSetTextJustify(0,0)",
          LabelDrawing(label),     "GraphSetTextStyle(20,0,20)", "GraphSetTextJustify(1,0)",
          "GraphSetColor(white)"};
}

TEST(DrawClockFace, DrawsTheLabelAtTheBottomRightAndLeavesTheSubtitleStyle) {
  const LabelCase cases[] = {
      {25, 0, "000:00.00"}, {25, 1500000, "1000:00.00"}, {25, -40, "000:00.00"}};
  for (const LabelCase& row : cases) {
    StartFresh();
    DrawClockFace(row.position, row.frameRate);
    EXPECT_EQ(fake::Log(), ClockFaceCalls(row.label)) << "position " << row.position;
  }
}

TEST(OpenReaderWindow, Opens470By70InMode13WithDriver3) {
  StartFresh();
  EXPECT_TRUE(OpenReaderWindow());
  EXPECT_EQ(fake::Log(),
            (std::vector<std::string>{"GraphSetWindowSize(470,70)", "InitGraph(3,13,Kestrova)"}));
  EXPECT_EQ(graphicsDriver, 3);
  EXPECT_EQ(graphicsMode, 13);
}

TEST(OpenReaderWindow, TellsWhenTheWindowDidNotOpen) {
  StartFresh();
  fake::SetWindowOpens(false);
  EXPECT_FALSE(OpenReaderWindow());
}

}  // namespace
