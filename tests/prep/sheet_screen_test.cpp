// The cue sheet beside the reader file convert writes of the same source: each row the label the
// stopped reader shows at the entry's start and the lines its window draws of it, the text never
// markup.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "prep/convert/convert_command.h"
#include "presentation/subtitle_lines.h"
#include "presentation/time_label.h"
#include "sheet_rows.h"
#include "subtitles/subtitle_loader.h"
#include "support/fake_platform.h"
#include "support/row_name.h"

namespace {

// A row as a reader of the printed page sees it, or as the reader shows that entry.
struct Row {
  std::string label;
  std::string lineOne;
  std::string lineTwo;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.label << " \"" << row.lineOne << "\" \"" << row.lineTwo << "\"";
}

struct SheetCase {
  std::string_view name;
  std::string_view fileName;
  std::string_view title;  // the name as the page's markup holds it
  std::string_view source;
  std::vector<std::string> marks;  // of the split rows, in order
};

void PrintTo(const SheetCase& row, std::ostream* out) {
  *out << row.name;
}

// The third cue is laid out in three parts over its span; the fourth, which needs both lines,
// takes the screen for the whole of the second part.
constexpr std::string_view overlapsAndSplit =
    "1\n00:00:01,000 --> 00:00:04,000\nThe train is late.\n\n"
    "2\n00:00:03,000 --> 00:00:06,500\nIt always is.\n\n"
    "3\n00:00:10,000 --> 00:00:22,000\n"
    "The conductor asked for our names, and I could not remember mine, not even the first "
    "letter of it, so he wrote down the name of the station instead and smiled at us as if "
    "he had known all along that nobody on this train remembers anything at all, and then "
    "he walked on to the next carriage without a word.\n\n"
    "4\n00:00:13,000 --> 00:00:19,000\nWhere does it go? Wherever it went last time, and "
    "where was that? Nobody ever got off to tell us.\n\n"
    "5\n00:00:21,000 --> 00:00:25,000\nTickets, please.\n";

// Each split cue gives way to a later one that needs both lines and stays on past its end: of
// the first, part 3 is never shown, of the second parts 2 and 3.
constexpr std::string_view laterCuesTakeTheScreen =
    "1\n00:00:01,000 --> 00:00:13,000\n"
    "The conductor asked for our names, and I could not remember mine, not even the first "
    "letter of it, so he wrote down the name of the station instead and smiled at us as if "
    "he had known all along that nobody on this train remembers anything at all, and then "
    "he walked on to the next carriage without a word.\n\n"
    "2\n00:00:08,000 --> 00:00:16,000\nWhere does it go? Wherever it went last time, and "
    "where was that? Nobody ever got off to tell us.\n\n"
    "3\n00:00:20,000 --> 00:00:32,000\n"
    "At the border the guards came through with their lamps and their questions, and the "
    "woman by the window answered every one of them in a language none of us had heard "
    "before, and they nodded as if it were the most ordinary thing in the world, stamped her "
    "papers twice and left the carriage dark and quiet again.\n\n"
    "4\n00:00:22,000 --> 00:00:35,000\nTickets, please. Every one of you, the old ones and "
    "the new ones, and the ones you never bought.\n";

const SheetCase sheetCases[] = {
    {"SubRip_with_overlaps_and_a_split_cue",
     "night train.srt",
     "night train.srt",
     overlapsAndSplit,
     {"part 1 of 3", "part 3 of 3; part 2 is not shown"}},
    {"SubRip_with_split_cues_whose_last_parts_a_later_cue_keeps_off",
     "border.srt",
     "border.srt",
     laterCuesTakeTheScreen,
     {"part 1 of 3", "part 2 of 3; part 3 is not shown",
      "part 1 of 3; parts 2 to 3 are not shown"}},
    {"MicroDVD_at_23_976_with_a_header",
     "film.sub",
     "film.sub",
     "{1}{1}23.976\n{240}{300}One|two\n{2400}{2520}Three\n{86000}{86100}After an hour\n",
     {}},
    {"Right_to_left_marks_and_joiners",
     "שלום.sub",
     "שלום.sub",
     "{25}{50}\u05e9\u05dc\u05d5\u05dd\u200f!|a\u200db\n",
     {}},
    {"Hostile_markup_and_control_bytes",
     "<b>&\"'\x1b.sub",
     "&lt;b&gt;&amp;&quot;&#39;\\x1b.sub",
     "{25}{50}<script>alert(1)</script>|</td></tr><img src=x>\n"
     "{60}{90}a & \"b\" 'c' \x01\x1b[2J\x7f <b>x</b>\n",
     {}},
};

std::string ConvertedAs(Product product, const SheetCase& row, std::string& report) {
  ConvertRequest request;
  request.product = product;
  request.input = row.fileName;
  request.measureWidths = false;
  std::string written;
  std::ostringstream out;
  EXPECT_EQ(ConvertInMemory(row.source, request, written, out), 0) << out.str();
  report = out.str();
  return written;
}

// The rate the report's last line starts the reader at.
std::string ReaderRate(const std::string& report) {
  const std::string last = report.substr(0, report.size() - 1);
  return last.substr(last.rfind(' ') + 1);
}

std::string DrawnText(const std::string& call) {
  const size_t afterY = call.find(',', call.find(',') + 1) + 1;
  return call.substr(afterY, call.size() - afterY - 1);
}

// The reader on the reader file: for each entry, the label at its start and what it draws.
std::vector<Row> ReaderRows(const std::string& readerFile, const std::string& rate) {
  fake::Reset();
  subtitleTable = SubtitleTable{};
  fake::AddFile("film.sub", readerFile);
  fake::SetCommandLine({"kestrova", "film.sub", rate});
  EXPECT_EQ(LoadSubtitles(), LoadOutcome::loaded);
  std::vector<Row> rows;
  for (uint16_t i = 0; i < subtitleTable.entryCount; ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    fake::ClearLog();
    DrawSubtitle(EntryText(entry));
    const std::vector<std::string> drawn = fake::Calls({"GraphDrawTextAt"});
    rows.push_back({std::string(AsView(FormatPosition(entry.startFrame, std::stoi(rate)))),
                    DrawnText(drawn.at(0)), drawn.size() > 1 ? DrawnText(drawn[1]) : ""});
  }
  return rows;
}

struct PageRows {
  std::vector<Row> rows;
  std::vector<std::string> marks;
};

PageRows ReadRows(std::string_view page) {
  PageRows found;
  for (const SheetRow& row : SheetRows(page)) {
    found.rows.push_back({row.label, row.lineOne, row.lineTwo});
    if (!row.mark.empty()) found.marks.push_back(row.mark);
  }
  return found;
}

class Sheets : public testing::TestWithParam<SheetCase> {};

TEST_P(Sheets, ShowEachEntryAtItsLabelAsTheReaderDrawsIt) {
  std::string report;
  const std::string readerFile = ConvertedAs(Product::readerFile, GetParam(), report);
  const std::vector<Row> reader = ReaderRows(readerFile, ReaderRate(report));
  const std::string page = ConvertedAs(Product::sheet, GetParam(), report);
  const PageRows sheet = ReadRows(page);
  ASSERT_FALSE(reader.empty());
  EXPECT_EQ(sheet.rows, reader);
  EXPECT_EQ(sheet.marks, GetParam().marks);
}

TEST_P(Sheets, KeepTheFilesTextAndNameText) {
  std::string report;
  const std::string page = ConvertedAs(Product::sheet, GetParam(), report);
  EXPECT_TRUE(RowsHoldOnlyTheirTags(page));
  const std::string heading = page.substr(0, page.find("<tbody>"));
  EXPECT_NE(heading.find("<title>" + std::string(GetParam().title) + "</title>"), std::string::npos)
      << heading;
  EXPECT_NE(heading.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                         "'none'; script-src 'none'; connect-src 'none';"),
            std::string::npos);
  for (const unsigned char c : page) EXPECT_TRUE(c >= 32 || c == '\n') << int{c};
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Sheets, testing::ValuesIn(sheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
