// convert over the fixtures, in every encoding and with every line end: the entries it writes,
// the report it gives, and a file the reader opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "batched_timeline.h"
#include "fixture_texts.h"
#include "platform/drawn_text.h"
#include "prep/convert/convert_command.h"
#include "prep_fixtures.h"
#include "support/row_name.h"

namespace {

struct ConversionCase {
  prep_test::FixtureText fixture;
  prep_test::Variant variant;
};

std::vector<ConversionCase> ConversionCases() {
  std::vector<ConversionCase> cases;
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts())
    for (const prep_test::Variant& variant : prep_test::AllVariants())
      cases.push_back({fixture, variant});
  return cases;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ConvertingFixtures : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertingFixtures, WriteTheEntriesAndReportWhatChanged) {
  const prep_test::FixtureText& fixture = GetParam().fixture;
  ConvertRequest request;
  request.input = "film.srt";
  request.measureWidths = false;
  std::string written;
  Findings found;
  std::ostringstream report;
  ASSERT_EQ(ConvertInMemory(prep_test::Encoded(fixture.text, GetParam().variant), request, written,
                            found, report),
            0)
      << report.str();
  EXPECT_EQ(Lines(written), fixture.entries) << report.str();
  for (const std::string& line : fixture.report)
    EXPECT_NE(report.str().find(line), std::string::npos) << "missing: " << line << "\nin:\n"
                                                          << report.str();
  // What the caller is given, kind by kind, is what the report says.
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    const Tally& tally = found.tallies[kind];
    if (tally.count == 0) continue;
    const std::string sentence = "  " + Sentence(static_cast<FindingKind>(kind), tally) + "\n";
    EXPECT_NE(report.str().find(sentence), std::string::npos) << sentence << report.str();
  }
  EXPECT_TRUE(
      report.str().ends_with("kestrova memory.sub " + std::to_string(fixture.readerRate) + "\n"))
      << report.str();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertingFixtures, testing::ValuesIn(ConversionCases()),
                         [](const auto& info) {
                           return std::string(info.param.fixture.name) + info.param.variant.name;
                         });

// Files in legacy encodings, whose bytes the fixture texts cannot hold: one encoding for the
// whole file, never a guess per line.
struct LegacyCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> entries;
  const char* encoding;  // as the report's first line names it
};

std::string SubRip(const std::vector<std::string>& texts) {
  std::string file;
  for (size_t i = 0; i < texts.size(); ++i)
    file += std::to_string(i + 1) + "\r\n00:00:0" + std::to_string(2 * i + 1) + ",000 --> 00:00:0" +
            std::to_string(2 * i + 2) + ",000\r\n" + texts[i] + "\r\n\r\n";
  return file;
}

const LegacyCase legacyCases[] = {
    {"Cp1252CurlyQuotesOnly",
     SubRip({"You\x92re here, aren\x92t you?", "I don\x92t know."}),
     {"{25}{50}You’re here, aren’t you?", "{75}{100}I don’t know."},
     "WINDOWS-1252"},
    {"Cp1252EAcuteOnly",
     SubRip({"Caf\xe9 au lait, please.", "Two of them."}),
     {"{25}{50}Café au lait, please.", "{75}{100}Two of them."},
     "WINDOWS-1252"},
    {"Cp1250Czech",
     SubRip({"P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1"
             "belsk\xe9 \xf3"
             "dy."}),
     {"{25}{50}Příliš žluťoučký kůň úpěl ďábelské ódy."},
     "WINDOWS-1250"},
    {"GbkLinesThatLookLikeUtf8",
     SubRip({"\xd2\xae", "\xce\xd2\xc3\xc7\xd7\xdf\xb0\xc9\xa3\xac\xcc\xec\xba\xda\xc1\xcb\xa1\xa3",
             "\xc4\xe3\xba\xc3\xa3\xac\xc5\xf3\xd3\xd1\xa1\xa3"}),
     {"{25}{50}耶", "{75}{100}我们走吧，天黑了。", "{125}{150}你好，朋友。"},
     "GBK (guessed), 1 line that is valid UTF-8 read in it too, at line 3"},
    // Most lines beyond ASCII are UTF-8: the one that is not is read alone.
    {"MostlyUtf8WithACp1250Line",
     SubRip({"Dobrý večer.", "Děkuji.", "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2."}),
     {"{25}{50}Dobrý večer.", "{75}{100}Děkuji.", "{125}{150}Příliš žluťoučký kůň."},
     "UTF-8 but for 1 line in WINDOWS-1250 (guessed on thin evidence: "},
};

class ConvertingLegacyFiles : public testing::TestWithParam<LegacyCase> {};

TEST_P(ConvertingLegacyFiles, ReadTheWholeFileInOneEncoding) {
  ConvertRequest request;
  request.input = "film.srt";
  request.measureWidths = false;
  std::string written;
  std::ostringstream report;
  ASSERT_EQ(ConvertInMemory(GetParam().bytes, request, written, report), 0) << report.str();
  EXPECT_EQ(Lines(written), GetParam().entries) << report.str();
  EXPECT_TRUE(report.str().starts_with(std::string("film.srt: SubRip, ") + GetParam().encoding))
      << report.str();
}

INSTANTIATE_TEST_SUITE_P(Files, ConvertingLegacyFiles, testing::ValuesIn(legacyCases), RowName());

// A refused file closes the reader's face again, as a written one does: the face is measured
// only while a conversion runs.
TEST(ConvertingRefusedFiles, CloseTheFaceTheyMeasureIn) {
  for (const char* file : {"notes, not subtitles\n", "1\n00:00:01,000 --> 00:00:02,000\n\n",
                           "1\n00:00:01,000 --> 00:00:02,000\nHello\n"}) {
    ConvertRequest request;
    request.input = "film.srt";
    std::string written;
    std::ostringstream report;
    ConvertInMemory(file, request, written, report);
    EXPECT_EQ(MeasuredWidth("Hello"), 0) << report.str();
  }
}

// Cues are dropped for their text by the reading (none under the time line) and by the layout
// (nothing left to show): the report names the first of either.
TEST(ConvertingCuesWithoutText, NameTheFirstOfThemWhicheverStageDropsIt) {
  const std::string laidOutToNothing = "00:00:01,000 --> 00:00:02,000\n<i></i>\n\n";
  const std::string readWithout = "00:00:03,000 --> 00:00:04,000\n\n";
  const std::string kept = "00:00:05,000 --> 00:00:06,000\nKept\n\n";
  for (const auto& [file, line] : {std::pair(laidOutToNothing + readWithout + kept, 1),
                                   {readWithout + laidOutToNothing + kept, 1},
                                   {kept + readWithout + laidOutToNothing, 4},
                                   {kept + laidOutToNothing + readWithout, 4}}) {
    ConvertRequest request;
    request.input = "film.srt";
    request.measureWidths = false;
    std::string written;
    std::ostringstream report;
    ASSERT_EQ(ConvertInMemory(file, request, written, report), 0) << report.str();
    EXPECT_NE(report.str().find("dropped 2 cues without text, the first at line " +
                                std::to_string(line) + "\n"),
              std::string::npos)
        << file << report.str();
  }
}

// A cue split over four entries gives way to a later one: where it never comes back, its last
// two parts are not shown, and the report says so; where it comes back, they are.
TEST(ConvertingSplitCues, SayWhichPartsALaterCueKeepsOffTheScreen) {
  std::string words;
  for (int i = 0; i < 33; ++i) words += i == 0 ? "abcdefghi" : " abcdefghi";
  const std::string sentence =
      "1 cue split over successive entries gives way to another before all its parts are shown: "
      "the text of 2 parts is not shown, at line 2\n";
  for (const auto& [laterEnd, hides] : {std::pair("00:00:07,000", true), {"00:00:03,700", false}}) {
    const std::string file = "1\n00:00:00,000 --> 00:00:06,000\n" + words +
                             "\n\n2\n00:00:02,500 --> " + laterEnd + "\nLater\n";
    ConvertRequest request;
    request.input = "film.srt";
    request.measureWidths = false;
    std::string written;
    Findings found;
    std::ostringstream report;
    ASSERT_EQ(ConvertInMemory(file, request, written, found, report), 0) << report.str();
    EXPECT_EQ(report.str().find(sentence) != std::string::npos, hides) << laterEnd << "\n"
                                                                       << written << report.str();
    EXPECT_EQ(found[FindingKind::partHidden].count, hides ? 1u : 0u) << laterEnd;
  }
}

// A film's worth of cues many times over, some broken again into two lines and some split: the
// entries come out in order, as each cue converted on its own, and the report counts every cue
// the layout changed from the first of them.
TEST(ConvertingLargeFiles, WriteEveryCueAsOnItsOwnAndCountWhatTheLayoutChanged) {
  constexpr int cueCount = 10000;
  std::string file, expected;
  uint64_t line = 1, firstWrapped = 0, firstSplit = 0;
  int wrapped = 0, split = 0;
  ConvertRequest request;
  request.input = "film.srt";
  request.measureWidths = false;
  request.allEntries = true;
  for (int i = 0; i < cueCount; ++i) {
    const int ms = i * 4000;
    char times[64];
    std::snprintf(times, sizeof times, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,000\n", ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, (ms + 3000) / 3600000, (ms + 3000) / 60000 % 60,
                  (ms + 3000) / 1000 % 60);
    std::string text = "<i>Cue " + std::to_string(i) + "</i>\nand its second line\n";
    if (i % 7 == 3) {
      text = "One " + std::to_string(i) + "\ntwo\nthree\n";
      if (wrapped++ == 0) firstWrapped = line + 1;
    } else if (i % 11 == 5) {
      text = std::string(150, 'w') + " " + std::to_string(i) + "\n";
      if (split++ == 0) firstSplit = line + 1;
    }
    const std::string cue = std::to_string(i + 1) + "\n" + times + text + "\n";
    file += cue;
    line += static_cast<uint64_t>(std::count(cue.begin(), cue.end(), '\n'));
    std::string alone;
    std::ostringstream ignored;
    ASSERT_EQ(ConvertInMemory(cue, request, alone, ignored), 0) << ignored.str();
    expected += alone;
  }
  std::string written;
  std::ostringstream report;
  ASSERT_EQ(ConvertInMemory(file, request, written, report), 0) << report.str();
  EXPECT_EQ(written, expected);
  const std::string counted[] = {
      "laid out " + std::to_string(wrapped) + " cues again into at most two lines, the first at " +
          "line " + std::to_string(firstWrapped) + "\n",
      "split " + std::to_string(split) +
          " cues too long for two lines over successive entries, the first at line " +
          std::to_string(firstSplit) + "\n"};
  for (const std::string& sentence : counted)
    EXPECT_NE(report.str().find(sentence), std::string::npos) << sentence << "in:\n"
                                                              << report.str();
}

}  // namespace

namespace {

std::string SubRipTime(int64_t ms) {
  char time[32];
  std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld,%03lld",
                static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return time;
}

// A SubRip file of more than 8 MiB, read a core's worth of parts at a time: cues `step` ms apart
// and `length` long, some with nothing to show, a stray line after each.
std::string LargeSubRip(int64_t step, int64_t length) {
  std::string file;
  for (int64_t i = 0; file.size() < (size_t{9} << 20); ++i) {
    const int64_t start = i * step;
    file += std::to_string(i + 1) + "\n" + SubRipTime(start) + " --> " +
            SubRipTime(start + length) + "\n" +
            (i % 7 == 0 ? "<i></i>" : "Line " + std::to_string(i)) + "\n\nstray\n\n";
  }
  // A cue read without text, told after those laid out to no text.
  return file + "0\n99:00:00,000 --> 99:00:01,000\n\n";
}

// More MicroDVD cues than are read at a time: some without an end, some with nothing to show,
// some empty.
std::string LargeMicroDvd() {
  std::string file;
  for (int i = 0; i < 400000; ++i) {
    const std::string start = "{" + std::to_string(i * 3) + "}";
    switch (i % 4) {
      case 0:
        file += start + "{}x" + std::to_string(i) + "\n";
        break;
      case 1:
        file += start + "{" + std::to_string(i * 3 + 2) + "}{y:i}\n";
        break;
      case 2:
        file += start + "{" + std::to_string(i * 3 + 1) + "}\n";
        break;
      default:
        file += start + "{" + std::to_string(i * 3 + 30) + "}y\n";
    }
  }
  return file;
}

std::string Swapped(std::string file, std::string_view first, std::string_view second) {
  const size_t a = file.find(first), b = file.find(second);
  return file.substr(0, a) + std::string(second) +
         file.substr(a + first.size(), b - a - first.size()) + std::string(first) +
         file.substr(b + second.size());
}

std::string Repeated(std::string_view line, int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += line;
  return file;
}

// The entries a refusal or a report counts: "… N entries, more than …", "wrote …: N entries".
uint64_t EntriesCounted(const std::string& report) {
  const size_t wrote = report.find("wrote ");
  size_t end = report.find(" entr", wrote == std::string::npos ? 0 : wrote);
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(report[begin - 1]))) --begin;
  return std::stoull(report.substr(begin, end - begin));
}

}  // namespace

// A film's cues taken as they are read, never all held, give the file and the report that all
// of them held give, or refuse it for the entries that all of them held would write; cues out of
// order are all held to be sorted.
TEST(ConvertingLargeFiles, WriteFromTheCuesAsTheyAreReadWhatTheyWriteFromAllOfThem) {
  const std::string subRip = LargeSubRip(700, 3000);
  const std::pair<const char*, std::string> files[] = {
      {"film.srt", subRip},
      {"film.srt", LargeSubRip(0, 2000)},
      {"film.srt", Swapped(subRip, "\n" + SubRipTime(700 * 9000) + " --> ",
                           "\n" + SubRipTime(700 * 9001) + " --> ")},
      {"film.sub", LargeMicroDvd()},
      {"film.sub", Repeated("{1}{2}x\n", 300000)},
  };
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(file.substr(0, 80));
    const BothTimelines both = BothTimelinesOf(file, {}, 0, UINT64_MAX);
    EXPECT_EQ(both.inOrder, !both.sorted);
    EXPECT_TRUE(!both.inOrder || both.batched == both.held);
    ConvertRequest request;
    request.input = name;
    request.measureWidths = false;
    std::string taken, held;
    std::ostringstream takenReport, heldReport;
    const int result = ConvertInMemory(file, request, taken, takenReport);
    request.allEntries = true;
    ASSERT_EQ(ConvertInMemory(file, request, held, heldReport), 0) << heldReport.str();
    if (result == 0) {
      EXPECT_EQ(taken, held);
      EXPECT_EQ(takenReport.str(), heldReport.str());
    } else {
      EXPECT_EQ(EntriesCounted(takenReport.str()), EntriesCounted(heldReport.str()))
          << takenReport.str() << heldReport.str();
    }
  }
}
