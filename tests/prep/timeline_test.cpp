#include "prep/time/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batched_timeline.h"
#include "fixture_texts.h"
#include "support/row_name.h"

namespace {

// Cues of one display line each (`lines` to say otherwise), times in milliseconds.
struct TestCue {
  int64_t start, end;
  uint8_t lines = 1;
};

// Cues of `format` at lines 1, 5, 9 and on, in a file of empty lines, where line n begins at
// offset n - 1.
// Cues as read, with the display lines their layout gives each.
struct LaidOutCues : CueList {
  std::vector<uint8_t> lines;
};

LaidOutCues CuesOf(SubtitleFormat format, const std::vector<TestCue>& cues) {
  static const std::string emptyLines(4096, '\n');
  LaidOutCues list;
  list.format = format;
  list.lineNumbers = LineNumbers(emptyLines);
  uint64_t line = 1;
  for (const TestCue& cue : cues) {
    const uint64_t textLine = format == SubtitleFormat::microDvd ? line : line + 1;
    list.cues.push_back(Cue{cue.start, cue.end, textLine - 1, 1});
    list.lines.push_back(cue.lines);
    line += 4;
  }
  return list;
}

LaidOutCues SubRipCues(const std::vector<TestCue>& cues) {
  return CuesOf(SubtitleFormat::subRip, cues);
}

Timeline BuildTimeline(LaidOutCues& list, const TimingOptions& options,
                       uint64_t heldEntries = UINT64_MAX) {
  return BuildTimeline(list, list.lines, options, heldEntries);
}

// Each entry as "start-end:first" or "start-end:first+second", cues named by their line.
std::vector<std::string> Shown(const CueList& list, const Timeline& timeline) {
  std::vector<std::string> shown;
  for (const Entry& entry : timeline.entries) {
    std::string text = std::to_string(entry.start) + "-" + std::to_string(entry.end) + ":" +
                       std::to_string(list.LineOf(timeline.cues[entry.first]));
    if (entry.second != noCue)
      text += "+" + std::to_string(list.LineOf(timeline.cues[entry.second]));
    shown.push_back(text);
  }
  return shown;
}

TEST(Timeline, ShowsTwoOverlappingCuesTogetherWhileTheyOverlap) {
  LaidOutCues list = SubRipCues({{1000, 4000}, {2000, 3000}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"25-50:1", "50-75:1+5", "75-100:1"}));
  EXPECT_EQ(list.findings[FindingKind::sharedScreen].count, 2u);
}

// Three one-line cues at once: the newest shows, and beside it whichever of the other two has
// the least spare time left, until that of the one kept off runs out.
TEST(Timeline, MakesUpTheTimeOfThreeCuesByTheirSpareTime) {
  LaidOutCues list = SubRipCues({{0, 2000}, {1000, 5000}, {1500, 5000}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline),
            (std::vector<std::string>{"0-25:1", "25-38:1+5", "38-47:1+9", "47-125:5+9"}));
  EXPECT_EQ(list.findings[FindingKind::crowded].count, 2u);
  EXPECT_EQ(list.findings[FindingKind::endedEarly].count, 0u);
}

// Where the three cannot all be seen for nine tenths of their spans, the one past helping yields.
TEST(Timeline, LetsTheCueOfThreePastHelpingYield) {
  LaidOutCues list = SubRipCues({{10000, 14000}, {11000, 13000}, {11500, 12500}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline),
            (std::vector<std::string>{"250-275:1", "275-288:1+5", "288-297:5+9", "297-313:1+9",
                                      "313-325:1+5", "325-350:1"}));
  EXPECT_EQ(list.findings[FindingKind::crowded].firstLine, 1u);
  EXPECT_EQ(list.findings[FindingKind::crowded].count, 2u);
}

// Two that start together beside an older one: both appear at their start.
TEST(Timeline, ShowsTwoCuesThatStartTogetherAtTheirStart) {
  LaidOutCues list = SubRipCues({{0, 2000}, {1000, 10000}, {1000, 1500}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"0-25:1", "25-29:5+9", "29-38:1+9",
                                                             "38-50:1+5", "50-250:5"}));
}

// Cues of two lines where another overlaps them: a line each where they fit, else the one that
// shows chosen by the time each has left.
struct OverlapRow {
  const char* name;
  SubtitleFormat format;  // MicroDVD: the times are frames at 25, kept
  std::vector<TestCue> cues;
  std::vector<std::string> shown;
  std::vector<std::pair<FindingKind, uint64_t>> findings;
};

void PrintTo(const OverlapRow& row, std::ostream* out) {
  *out << row.name;
}

const OverlapRow overlapRows[] = {
    {"TwoOfTwoLinesShareALineEachWhileTheyOverlap",
     SubtitleFormat::subRip,
     {{1000, 4000, 2}, {3500, 7000, 2}},
     {"25-88:1", "88-100:1+5", "100-175:5"},
     {{FindingKind::sharedLine, 2}, {FindingKind::endedEarly, 0}}},
    {"OneOfTwoLinesKeepsItsLastBesideOneOfOneThatEndsFirst",
     SubtitleFormat::subRip,
     {{1000, 4000, 2}, {2000, 3000}},
     {"25-50:1", "50-75:1+5", "75-100:1"},
     {{FindingKind::sharedLine, 1}, {FindingKind::sharedScreen, 1}}},
    // Its first line on screen for half a second only: not yet read.
    {"OneOfTwoLinesNotYetReadGivesWayHavingLessTimeLeft",
     SubtitleFormat::subRip,
     {{1000, 4000, 2}, {1500, 6000}},
     {"25-38:1", "38-150:5"},
     {{FindingKind::endedEarly, 1}, {FindingKind::sharedLine, 0}}},
    // The later one ends before the earlier, so could never be shown whole beside it: it shows
    // while the earlier can spare the screen, then yields, having less time left.
    {"ALaterOneOfTwoLinesThatEndsFirstYieldsOnceTheEarlierHasNoTimeToSpare",
     SubtitleFormat::subRip,
     {{1000, 5000, 2}, {4000, 4900, 2}},
     {"25-100:1", "100-109:5", "109-125:1"},
     {{FindingKind::waitedForEarlier, 1}, {FindingKind::endedEarly, 1}}},
    // The one of two lines, with the least spare time, keeps its last line beside the newest
    // until the spare time of the other runs out; then, spent, it gives way.
    {"ThreeAtOnceShowTheNewestBesideTheOneWithTheLeastSpareTime",
     SubtitleFormat::subRip,
     {{1000, 5000, 2}, {3000, 8000}, {3500, 6000}},
     {"25-75:1", "75-88:1+5", "88-99:1+9", "99-150:5+9", "150-200:5"},
     {{FindingKind::sharedLine, 1}, {FindingKind::sharedScreen, 2}, {FindingKind::endedEarly, 1}}},
    {"TwoOverlapAtTheLastFrameOfTheReadersClock",
     SubtitleFormat::microDvd,
     {{2147483500, 2147483600, 2}, {2147483590, 2147483647, 2}},
     {"2147483500-2147483590:1", "2147483590-2147483600:1+5", "2147483600-2147483647:5"},
     {{FindingKind::sharedLine, 2}}},
};

class Overlaps : public testing::TestWithParam<OverlapRow> {};

TEST_P(Overlaps, ShareTheScreenWhereTheyFitElseYieldByTheTimeLeft) {
  LaidOutCues list = CuesOf(GetParam().format, GetParam().cues);
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), GetParam().shown);
  for (const auto& [kind, count] : GetParam().findings)
    EXPECT_EQ(list.findings[kind].count, count) << Sentence(kind, count, 1, {});
}

INSTANTIATE_TEST_SUITE_P(Table, Overlaps, testing::ValuesIn(overlapRows), RowName());

TEST(Timeline, EndsAnInvertedCueAtTheNextOneOrAfterTheCap) {
  LaidOutCues list = SubRipCues({{190790, 21526}, {192000, 194000}, {300000, 1000}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline),
            (std::vector<std::string>{"4770-4800:1", "4800-4850:5", "7500-7625:9"}));
  EXPECT_EQ(list.findings[FindingKind::inverted].count, 2u);
  EXPECT_EQ(Sentence(FindingKind::inverted, list.findings[FindingKind::inverted]),
            "2 cues end before they start: taken as slips of their ends, each ends where the next "
            "cue begins, at most " +
                std::to_string(invertedCueSeconds) +
                " s after its start and no sooner than its text is read, the first at line 1");
}

TEST(Timeline, EndsACueWithoutAnEndAtTheNextOneButNotBeforeItsTextIsRead) {
  // The second follows the first 0.2 s later: the first keeps a second, beside it; the last,
  // of 120 bytes, is read in 7 s and so keeps the 5 s cap.
  LaidOutCues list = SubRipCues({{1000, 1000}, {1200, 3000}, {10000, 10000}});
  list.cues[0].openEnd = true;
  list.cues[2].openEnd = true;
  list.cues[2].textSize = 120;
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline),
            (std::vector<std::string>{"25-30:1", "30-50:1+5", "50-75:5", "250-375:9"}));
  EXPECT_EQ(list.findings[FindingKind::noEndFrame].count, 2u);
  EXPECT_EQ(list.findings[FindingKind::zeroLength].count, 0u);
}

TEST(Timeline, EndsACueWithoutAnEndWhereTheNextCueWithTextBeginsThoughThatHasNoEnd) {
  // Ends as the MicroDVD reader leaves them where none is read: 0.
  LaidOutCues list = SubRipCues({{1000, 0}, {2000, 3000, 0}, {3800, 0}});
  list.cues[0].openEnd = true;
  list.cues[2].openEnd = true;
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"25-95:1", "95-220:9"}));
}

TEST(Timeline, EndsACueWithoutAnEndAtANextOneThatStartsLaterThoughInTheSameFrame) {
  LaidOutCues list = SubRipCues({{1000, 0}, {1010, 4000}});
  list.cues[0].openEnd = true;
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"25-50:1+5", "50-100:5"}));
}

TEST(ReadingFrames, AreASecondAtLeastAndTheTextAt17BytesASecondUpToTheCap) {
  EXPECT_EQ(ReadingFrames(0, 25), 25);
  EXPECT_EQ(ReadingFrames(17, 25), 25);
  EXPECT_EQ(ReadingFrames(34, 25), 50);
  EXPECT_EQ(ReadingFrames(1000, 25), invertedCueSeconds * 25);
}

TEST(Timeline, DropsZeroLengthAndPastCuesAndMovesEarlyOnesToZero) {
  LaidOutCues list = SubRipCues({{5000, 5000}, {-3000, -1000}, {-1000, 1000}, {2000, 2010}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"0-25:9", "50-51:13"}));
  EXPECT_EQ(list.findings[FindingKind::zeroLength].firstLine, 1u);
  EXPECT_EQ(list.findings[FindingKind::beforeZero].firstLine, 5u);
  EXPECT_EQ(list.findings[FindingKind::movedToZero].firstLine, 9u);
  EXPECT_EQ(list.findings[FindingKind::lengthened].firstLine, 13u);
}

TEST(Timeline, SortsByStartKeepingTheOrderOfEqualStarts) {
  LaidOutCues list = SubRipCues({{10000, 11000}, {2000, 3000}, {2000, 2500, 2}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"50-51:9", "51-75:5", "250-275:1"}));
  EXPECT_EQ(list.findings[FindingKind::sorted].firstLine, 5u);
}

TEST(Timeline, NeverLeavesAnEntryForASinglePass) {
  LaidOutCues list = SubRipCues({{0, 10000}, {1000, 1010}, {1005, 1015}, {5000, 5001}});
  const Timeline timeline = BuildTimeline(list, {});
  int32_t previousEnd = 0;
  for (const Entry& entry : timeline.entries) {
    EXPECT_LT(entry.start, entry.end);
    EXPECT_GE(entry.start, previousEnd);
    previousEnd = entry.end;
  }
}

TEST(Timeline, DropsTimesPastTheReadersClock) {
  LaidOutCues list = SubRipCues({{INT64_C(86000000000), INT64_C(86000001000)}, {0, 1000}});
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"0-25:5"}));
  EXPECT_EQ(list.findings[FindingKind::outOfRange].firstLine, 1u);
}

LaidOutCues MicroDvdCues(const std::vector<TestCue>& cues, std::optional<Rate> header) {
  LaidOutCues list = CuesOf(SubtitleFormat::microDvd, cues);
  list.hasHeaderRate = header.has_value();
  if (header) list.headerRate = *header;
  return list;
}

TEST(Timeline, RetimesMicroDvdFramesFromTheirRate) {
  LaidOutCues ntsc = MicroDvdCues({{86313, 86400}}, Rate{24000, 1001});
  const Timeline atNtsc = BuildTimeline(ntsc, {});
  EXPECT_EQ(atNtsc.readerRate, 24);
  EXPECT_EQ(Shown(ntsc, atNtsc), (std::vector<std::string>{"86399-86486:1"}));
  LaidOutCues half = MicroDvdCues({{45000, 45025}}, Rate{25, 2});
  TimingOptions thirteen;
  thirteen.readerRate = 13;
  const Timeline atThirteen = BuildTimeline(half, thirteen);
  EXPECT_EQ(Shown(half, atThirteen), (std::vector<std::string>{"46800-46826:1"}));
}

TEST(Timeline, KeepsMicroDvdFramesWithoutARate) {
  LaidOutCues list = MicroDvdCues({{100, 150}}, std::nullopt);
  const Timeline timeline = BuildTimeline(list, {});
  EXPECT_EQ(timeline.readerRate, 25);
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"100-150:1"}));
  LaidOutCues given = MicroDvdCues({{100, 150}}, std::nullopt);
  TimingOptions options;
  options.framesMadeAt = Rate{50, 1};
  EXPECT_EQ(Shown(given, BuildTimeline(given, options)), (std::vector<std::string>{"50-75:1"}));
}

TEST(Timeline, RetimesForACopyOfTheFilmAtAnotherSpeed) {
  LaidOutCues list = SubRipCues({{3600000, 3601000}});
  TimingOptions options;
  options.madeFor = Rate{24000, 1001};
  options.shownFrom = Rate{25, 1};
  const Timeline timeline = BuildTimeline(list, options);
  // An hour of a 23.976 copy is 3452.5 s of a 25 fps one: 86314 frames at 25.
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"86314-86338:1"}));
  EXPECT_EQ(Sentence(FindingKind::retimedForCopy, list.findings[FindingKind::retimedForCopy]),
            "every time × 23.976/25, for a copy of the film at 25 fps: the last entry's end moves "
            "by -147.48 s");
}

// Frames without a rate of their own are re-timed only for the copy: told as such, never as
// frames made at a rate.
TEST(Timeline, RetimesMicroDvdFramesWithoutARateOnlyForTheCopy) {
  LaidOutCues list = MicroDvdCues({{2500, 2600}}, std::nullopt);
  TimingOptions options;
  options.madeFor = Rate{24000, 1001};
  options.shownFrom = Rate{25, 1};
  const Timeline timeline = BuildTimeline(list, options);
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"2398-2494:1"}));
  EXPECT_EQ(list.findings[FindingKind::retimedFrames].count, 0u);
  EXPECT_EQ(list.findings[FindingKind::retimedFramesExactly].count, 0u);
  EXPECT_EQ(Sentence(FindingKind::retimedForCopy, list.findings[FindingKind::retimedForCopy]),
            "every time × 23.976/25, for a copy of the film at 25 fps: the last entry's end moves "
            "by -4.24 s");
}

// Three rates of six decimals: their product in lowest terms lies past 64 bits.
TEST(Timeline, RetimesExactlyByRatesOfSixDecimals) {
  LaidOutCues list = MicroDvdCues({{100, 300}, {86400, 1000000}}, std::nullopt);
  TimingOptions options;
  options.framesMadeAt = Rate{23456789, 1000000};
  options.madeFor = Rate{24123457, 1000000};
  options.shownFrom = Rate{25654321, 1000000};
  const Timeline timeline = BuildTimeline(list, options);
  EXPECT_EQ(timeline.readerRate, 23);
  EXPECT_EQ(Shown(list, timeline), (std::vector<std::string>{"92-277:1", "79662-922016:5"}));
}

// A file refused for its entries holds no more of them than it may write, and counts them all.
TEST(Timeline, CountsTheEntriesPastThoseItHolds) {
  const std::vector<TestCue> cues{{0, 1000}, {2000, 3000}, {2500, 4000}, {5000, 6000}};
  LaidOutCues all = SubRipCues(cues);
  const Timeline whole = BuildTimeline(all, {});
  EXPECT_EQ(Shown(all, whole),
            (std::vector<std::string>{"0-25:1", "50-63:5", "63-75:5+9", "75-100:9", "125-150:13"}));
  EXPECT_EQ(whole.entryCount, 5u);
  LaidOutCues held = SubRipCues(cues);
  const Timeline first = BuildTimeline(held, {}, 2);
  EXPECT_EQ(Shown(held, first), (std::vector<std::string>{"0-25:1", "50-63:5"}));
  EXPECT_EQ(first.entryCount, 5u);
}

// A long cue under as many later ones as are followed shows again once they end; under one more
// it gives way for good.
TEST(Timeline, FollowsSoManyCuesOnScreenAtOnce) {
  for (const size_t later : {followedCues - 1, followedCues}) {
    std::vector<TestCue> cues{{0, 20000}};
    for (size_t i = 0; i < later; ++i) cues.push_back({1000 + static_cast<int64_t>(i), 10000});
    LaidOutCues list = SubRipCues(cues);
    const Timeline timeline = BuildTimeline(list, {});
    const bool returns = later < followedCues;
    EXPECT_EQ(timeline.entries.back().end, returns ? 500 : 250) << later;
    EXPECT_EQ(list.findings[FindingKind::outnumbered].count, returns ? 0u : 1u) << later;
    EXPECT_EQ(list.findings[FindingKind::outnumbered].firstLine, returns ? 0u : 1u) << later;
  }
}

TEST(PartBoundaries, ShareTheSpanByLength) {
  const TimedCue cue{100, 200, 0, 1, 4};
  EXPECT_EQ(PartBoundary(cue, {0, 2, 0, 40}, 100), 100);
  EXPECT_EQ(PartBoundary(cue, {1, 2, 30, 40}, 100), 175);
  EXPECT_EQ(PartBoundary(cue, {2, 2, 40, 40}, 100), 200);
}

TEST(PartBoundaries, GiveEachPartASecondWhereTheSpanHoldsIt) {
  // Four seconds at 25 fps for a part of 4 bytes and one of 36: the first keeps a second.
  const TimedCue cue{100, 200, 0, 1, 4};
  EXPECT_EQ(PartBoundary(cue, {1, 2, 4, 40}, 25), 130);
  EXPECT_EQ(PartBoundary(cue, {2, 2, 40, 40}, 25), 200);
  // Three parts in two seconds cannot each have one: the span is shared by length alone.
  const TimedCue shorter{100, 150, 0, 1, 4};
  EXPECT_EQ(PartBoundary(shorter, {1, 3, 4, 40}, 25), 105);
}

}  // namespace

namespace {

// Files whose cues take their ends from the next cue with text, past cues without any.
const char* const endsFromTheNext[] = {
    "{10}{}One\n{12}{20}{y:i}\n{14}{}Two\n{30}{31}\n{40}{}Three\n{41}{42}{y:b}\n{50}{60}Four\n"
    "{70}{}Five\n{70}{}Six\n{80}{75}Seven\n{90}{}Eight\n",
    "1\n00:00:01,000 --> 00:00:00,500\nBackwards\n\n2\n00:00:02,000 --> 00:00:03,000\n<i></i>\n\n"
    "3\n00:00:02,500 --> 00:00:04,000\nThree\n\n4\n00:00:03,000 --> 00:00:03,500\n\n"
    "5\n00:00:03,500 --> 00:00:01,000\nFive\n\n6\n00:00:09,000 --> 00:00:11,000\nSix\n",
};

}  // namespace

// Cues out of order, some starting together, some without an end.
constexpr const char* outOfOrder =
    "{50}{60}A\n{10}{}B\n{10}{20}C\n{30}{}D\n{5}{8}E\n{30}{40}F\n{70}{}G\n{65}{66}{y:i}\n{1}{1}\n";

// However the reading hands on its cues, a batch at a time, the timeline is the one all the cues
// held make; where they do not come by their starts, none is made.
TEST(StreamedTimeline, MakesWhatTheCuesAllHeldMake) {
  std::vector<std::string_view> texts(std::begin(endsFromTheNext), std::end(endsFromTheNext));
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts())
    texts.push_back(fixture.text);
  for (const std::string_view text : texts) {
    for (const auto& [batch, heldEntries] :
         {std::pair<size_t, uint64_t>{1, UINT64_MAX}, {2, UINT64_MAX}, {3, 3}, {7, UINT64_MAX}}) {
      const BothTimelines both = BothTimelinesOf(text, {}, batch, heldEntries);
      EXPECT_EQ(both.inOrder, !both.sorted) << text;
      if (both.sorted) continue;
      const MadeTimeline& made = both.batched;
      EXPECT_EQ(made.entryCount, both.held.entryCount) << text << "in batches of " << batch;
      EXPECT_EQ(made.findings, both.held.findings) << text << "in batches of " << batch;
      if (both.held.entryCount <= heldEntries)
        EXPECT_EQ(made.shown, both.held.shown) << text << "in batches of " << batch;
      else
        EXPECT_TRUE(made.shown.empty()) << text;
    }
  }
}

// Cues taken by their starts a few at a time, a reading of the file for each few, make the
// timeline that all of them held and sorted make, whether or not they come in order.
TEST(TimelineInPasses, MakesWhatTheCuesAllHeldAndSortedMake) {
  std::vector<std::string_view> texts(std::begin(endsFromTheNext), std::end(endsFromTheNext));
  texts.push_back(outOfOrder);
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts())
    texts.push_back(fixture.text);
  for (const std::string_view text : texts) {
    for (const auto& [batch, each] :
         {std::pair<size_t, size_t>{1, 1}, {2, 2}, {3, 5}, {7, 1}, {2, 100}}) {
      const BothTimelines both = BothTimelinesOf(text, {}, batch, UINT64_MAX, each);
      EXPECT_TRUE(both.batched == both.held)
          << text << "in batches of " << batch << ", " << each << " a reading";
    }
  }
}
