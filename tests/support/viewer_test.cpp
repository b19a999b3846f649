#include "support/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/row_name.h"

namespace {

using viewer::Limit;
using viewer::SourceCue;

// What the viewer must say of the one cue a row is about.
struct Seen {
  Limit limit;
  int64_t onScreenMs;
  bool appeared;
  int64_t appearanceMs;
  size_t wordsDrawn;
  std::string firstMissingWord;
  size_t wrongCharacters;
  char32_t firstWrongCharacter;
};

struct ViewerCase {
  const char* name;
  std::vector<SourceCue> cues;
  std::string converted;
  int32_t frameRate;
  size_t cue;  // the one `seen` is about
  Seen seen;
  size_t flashes;
  bool holds;
};

const ViewerCase viewerCases[] = {
    // Back to back: the second entry comes a pass after the first is cleared.
    {"clean file",
     {{1000, 3000, "Where were you last night?"},
      {3000, 5000, "I waited.|At the station."},
      {6000, 8000, "Příliš žluťoučký kůň."}},
     "{25}{75}Where were you last night?\n{75}{125}I waited.|At the station.\n"
     "{150}{200}Příliš žluťoučký kůň.\n",
     25,
     1,
     {Limit::none, 1998, true, 2, 5, "", 0, 0},
     0,
     true},
    // Frame 25 at 24 fps is 1041.7 ms; the reader's clock, in hundredths, counts it at 1050.
    {"clean file at 24 fps, its nearest frame seen late by the clock's hundredths",
     {{1021, 3021, "Hello?"}},
     "{25}{73}Hello?\n",
     24,
     0,
     {Limit::none, 1971, true, 29, 1, "", 0, 0},
     0,
     true},
    {"entry overlapping the one before flashes after its span",
     {{1000, 4000, "The train was late again."},
      {2000, 3000, "Again?"},
      {3500, 5000, "As always."}},
     "{25}{100}The train was late again.\n{50}{75}Again?\n{87}{125}As always.\n",
     25,
     1,
     {Limit::none, 0, true, 2002, 0, "Again?", 0, 0},
     1,
     false},
    {"three-line cue drawn as line1|line2 line3",
     {{1000, 4000,
       "Where were you last night?|I waited for you at the station|until the last train had "
       "gone."}},
     "{25}{100}Where were you last night?|I waited for you at the station until the last train "
     "had gone.\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 16, "had", 0, 0},
     0,
     false},
    {"line cut at 55 bytes",
     {{1000, 4000, "Nobody ever told me that the last train leaves before midnight."}},
     "{25}{100}Nobody ever told me that the last train leaves before midnight.\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 10, "midnight.", 0, 0},
     0,
     false},
    {"line cut inside a UTF-8 character",
     {{1000, 4000, "Celou noc jsme čekali na nádraží, ale vlak nejel už nikdy."}},
     "{25}{100}Celou noc jsme čekali na nádraží, ale vlak nejel už nikdy.\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 9, "už", 0, 0},
     0,
     false},
    // Each line is placed where it draws words not drawn before.
    {"cue saying the same line twice",
     {{1000, 4000, "Go. Go. Go.|Go. Go. Go."}},
     "{25}{100}Go. Go. Go.|Go. Go. Go.\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 6, "", 0, 0},
     0,
     true},
    // Where a line stands twice in a cue, it is taken to follow the line drawn before it: the
    // parts of a cue are laid out in order, shown again after another cue too.
    {"cue saying a line again, split over entries",
     {{1000, 9000, "Quiet we|sleep now we sleep go now we sleep"}, {2000, 2400, "Bells"}},
     "{25}{50}Quiet we|sleep\n{50}{60}Bells\n{60}{100}Quiet we|sleep\n{100}{150}now we sleep\n"
     "{150}{225}go now we sleep\n",
     25,
     0,
     {Limit::none, 7598, true, 0, 10, "", 0, 0},
     0,
     true},
    // Shown again after another cue, a part is taken to begin where it began before, though its
    // first line stands further on too and would draw more there.
    {"cue saying two lines again, a part of them shown again after another cue",
     {{1000, 9000, "Hush now|go to sleep|and dream|Hush now|go to sleep|my dear"},
      {2000, 2400, "Bells"}},
     "{25}{50}Hush now\n{50}{60}Bells\n{60}{75}Hush now\n{75}{100}go to sleep\n"
     "{100}{125}and dream\n{125}{150}Hush now\n{150}{175}go to sleep\n{175}{225}my dear\n",
     25,
     0,
     {Limit::none, 7598, true, 0, 14, "", 0, 0},
     0,
     true},
    // "ab" could be "abc" cut short, but it stands whole further on.
    {"line that could be a word cut short or the whole next word",
     {{1000, 4000, "Ho ho hoho|ho"}},
     "{25}{100}Ho ho hoho|ho\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 4, "", 0, 0},
     0,
     true},
    // No line holds it: drawn whole means in pieces, every character of it once.
    {"word longer than a line drawn in two pieces",
     {{1000, 4000, "Look: Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemore!"}},
     "{25}{100}Look: Pneumonoultramicroscopicsilicovolcanoconiosisandt|hensomemore!\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 2, "", 0, 0},
     0,
     true},
    {"word longer than a line cut at 55 bytes",
     {{1000, 4000, "Look: Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemore!"}},
     "{25}{100}Look: Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemore!\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 1,
      "Pneumonoultramicroscopicsilicovolcanoconiosisandthensomemore!", 0, 0},
     0,
     false},
    // Text without blanks breaks between any two characters: each is a word.
    {"CJK text wrapped at characters",
     {{1000, 4000, "我们在车站等了整整一夜可是最后一班火车再也没有来过真的"}},
     "{25}{100}我们在车站等了整整一夜可是最后一班火|车再也没有来过真的\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 27, "", 0, 0},
     0,
     true},
    {"CJK line cut at 55 bytes, inside a character",
     {{1000, 4000, "我们在车站等了整整一夜可是最后一班火车再也没有来过真的"}},
     "{25}{100}我们在车站等了整整一夜可是最后一班火车再也没有来过真的\n",
     25,
     0,
     {Limit::none, 3000, true, 0, 18, "车", 0, 0},
     0,
     false},
    // 00:03:10,790 --> 00:00:21,526 swapped: on screen from 21.5 s to 190.8 s.
    {"inverted cue swapped into a 169-second entry hides the next cues",
     {{18000, 20000, "He left at nine."},
      {190790, 21526, "Then nothing."},
      {22000, 24000, "Nobody saw him."},
      {25000, 27000, "Not even his wife."}},
     "{450}{500}He left at nine.\n{538}{4770}Then nothing.\n{550}{600}Nobody saw him.\n"
     "{625}{675}Not even his wife.\n",
     25,
     2,
     {Limit::none, 0, true, 168802, 0, "Nobody", 0, 0},
     2,
     false},
    {"zero-length cue flashes for one pass",
     {{1000, 3000, "Listen."}, {5000, 5000, "Hm."}, {6000, 8000, "Did you hear that?"}},
     "{25}{75}Listen.\n{125}{125}Hm.\n{150}{200}Did you hear that?\n",
     25,
     1,
     {Limit::shorterThanOneFrame, 0, true, 0, 0, "Hm.", 0, 0},
     1,
     false},
    {"cue before the clock's 0 is noted, not held",
     {{-500, 1500, "Already talking."}, {2000, 4000, "As I was saying."}},
     "{0}{38}Already talking.\n{50}{100}As I was saying.\n",
     25,
     0,
     {Limit::beforeZero, 1500, true, 500, 2, "", 0, 0},
     0,
     true},
    // At 25 fps the frame count wraps to 0 after four hours.
    {"cue past the reader's four-hour wrap is noted, not held",
     {{14400500, 14402000, "Still there?"}},
     "{360012}{360050}Still there?\n",
     25,
     0,
     {Limit::pastWrap, 0, false, 0, 0, "Still", 0, 0},
     0,
     true},
    // cp1250 read as ISO-8859-2: š ž ť become C1 controls.
    {"C1 controls where letters belong",
     {{1000, 3000, "Příliš žluťoučký kůň."}},
     "{25}{75}Příli\u009a \u009elu\u009doučký kůň.\n",
     25,
     0,
     {Limit::none, 2000, true, 0, 3, "", 3, 0x9A},
     0,
     false},
    // Two entries that both show a cue: the pass between them counts as on screen.
    {"cue redrawn by the entry after, its blink of a pass unseen",
     {{1000, 3000, "Wait for me."}, {1000, 2000, "Hurry."}},
     "{25}{50}Wait for me.|Hurry.\n{50}{75}Wait for me.\n",
     25,
     0,
     {Limit::none, 2000, true, 0, 3, "", 0, 0},
     0,
     true},
    // Three at once for most of their spans: the two lines cannot hold them all, which is noted.
    {"three cues at once for longer than a fair share leaves them are noted, held only to letters",
     {{1000, 4000, "First speaker."}, {1500, 4000, "Second voice."}, {2000, 4000, "Third one."}},
     "{25}{38}First speaker.\n{38}{50}First speaker.|Second voice.\n"
     "{50}{100}Second voice.|Third one.\n",
     25,
     0,
     {Limit::crowded, 1000, true, 0, 2, "", 0, 0},
     0,
     true},
    // Three at once for a quarter of its span: sharing the screen alike with the other two, it
    // gives way for a third of that, and so can be seen for its share all the same.
    {"cue given less than a fair share of a crowded stretch is short of its share",
     {{1000, 11000, "Long speech."}, {4000, 7000, "Brief word."}, {4300, 6700, "Third."}},
     "{25}{100}Long speech.\n{100}{108}Long speech.|Brief word.\n{108}{168}Brief word.|Third.\n"
     "{168}{175}Long speech.|Brief word.\n{175}{275}Long speech.\n",
     25,
     0,
     {Limit::none, 7598, true, 0, 2, "", 0, 0},
     0,
     false},
    // At 1 fps a cue of 200 ms takes a whole frame, which may be one that two others share.
    {"cue that one shorter than a frame may crowd within a frame of its start is held to letters",
     {{1000, 3000, "green"}, {1800, 10000, "blue"}, {1500, 1700, "white"}},
     "{1}{2}green\n{2}{3}blue|white\n{3}{10}blue\n",
     1,
     0,
     {Limit::crowdedFromStart, 1000, true, 0, 1, "", 0, 0},
     0,
     true},
    // Two that cannot share start together: one of them can only appear late.
    {"cue crowded from its start, beside one starting then, is held only to its letters",
     {{1000, 4000, "A line too long to share the screen with any other line|so it waits."},
      {1000, 2500, "Short."}},
     "{25}{63}Short.\n{63}{100}A line too long to share the screen with any other line|so it "
     "waits.\n",
     25,
     0,
     {Limit::crowdedFromStart, 1478, true, 1522, 15, "", 0, 0},
     0,
     true},
    // At 30 fps all three start in frame 30, though only two share its first millisecond.
    {"cue crowded within a frame of its start is held only to its letters",
     {{1000, 62000, "red"}, {1000, 3000, "green"}, {1001, 4000, "b|white"}},
     "{30}{90}green|b white\n{90}{120}red|b white\n{120}{1860}red\n",
     30,
     0,
     {Limit::crowdedFromStart, 58998, true, 2002, 1, "", 0, 0},
     0,
     true},
    // Crowded or not, a cue is held to its letters.
    {"crowded cue in wrong letters",
     {{1000, 4000, "Už ne."}, {1500, 4000, "Second voice."}, {2000, 4000, "Third one."}},
     "{25}{38}U\u009e ne.\n{38}{50}U\u009e ne.|Second voice.\n{50}{100}Second voice.|Third one.\n",
     25,
     0,
     {Limit::crowded, 1000, true, 0, 2, "", 2, 0x9E},
     0,
     false},
    // A 23.976 fps file's frames kept and run at 24: 3.6 s early after an hour.
    {"frames of a 23.976 header run at 24 fps",
     {{3600000, 3602000, "An hour later."}},
     "{86314}{86362}An hour later.\n",
     24,
     0,
     {Limit::none, 0, true, -3580, 0, "An", 0, 0},
     0,
     false},
};

void PrintTo(const ViewerCase& row, std::ostream* out) {
  *out << row.name;
}

class ViewingScreens : public testing::TestWithParam<ViewerCase> {};

TEST_P(ViewingScreens, SeeWhatTheReaderDraws) {
  const ViewerCase& row = GetParam();
  const viewer::ScreenView view = viewer::ViewScreen(row.cues, row.converted, row.frameRate);
  ASSERT_TRUE(view.opens);
  const viewer::CueSight& cue = view.cues.at(row.cue);
  EXPECT_EQ(cue.limit, row.seen.limit) << viewer::LimitName(cue.limit);
  EXPECT_EQ(cue.onScreenMs, row.seen.onScreenMs);
  EXPECT_EQ(cue.appeared, row.seen.appeared);
  EXPECT_EQ(cue.appearanceMs, row.seen.appearanceMs);
  EXPECT_EQ(cue.wordsDrawn, row.seen.wordsDrawn);
  EXPECT_EQ(cue.firstMissingWord, row.seen.firstMissingWord);
  EXPECT_EQ(cue.wrongCharacters, row.seen.wrongCharacters);
  EXPECT_EQ(cue.firstWrongCharacter, row.seen.firstWrongCharacter);
  EXPECT_EQ(view.flashes.size(), row.flashes);
  const viewer::Verdict verdict = viewer::CheckProperties(row.cues, view);
  std::string faults;
  for (const std::string& fault : verdict.faults) faults += fault + "\n";
  EXPECT_EQ(verdict.holds, row.holds) << faults;
}

INSTANTIATE_TEST_SUITE_P(Files, ViewingScreens, testing::ValuesIn(viewerCases), RowName());

// The reader reads 8191 entries and stops its clock when the last is retired: the cues after
// that are noted, the others held as ever.
TEST(ViewingFullTables, NoteTheCuesAfterTheReaderStops) {
  std::vector<SourceCue> cues;
  std::string converted;
  for (int i = 0; i < 8200; ++i) {
    const int64_t start = 1000 + i * 1000;
    cues.push_back({start, start + 800, "Line " + std::to_string(i) + "."});
    converted += "{" + std::to_string(start / 40) + "}{" + std::to_string((start + 800) / 40) +
                 "}Line " + std::to_string(i) + ".\n";
  }
  const viewer::ScreenView view = viewer::ViewScreen(cues, converted, 25);
  EXPECT_EQ(view.entriesRead, 8191);
  EXPECT_TRUE(view.tableUsedUp);
  EXPECT_EQ(view.cues[8190].limit, Limit::none);
  EXPECT_EQ(view.cues[8191].limit, Limit::beyondTable);
  const viewer::Verdict verdict = viewer::CheckProperties(cues, view);
  EXPECT_TRUE(verdict.holds);
  EXPECT_EQ(verdict.notes.size(), 9u + 1u);
}

}  // namespace
