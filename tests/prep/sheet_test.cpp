// The cue sheet beside the reader file convert writes of the same source: each row the label the
// stopped reader shows at the entry's start and the lines its window draws of it, the text never
// markup.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "prep/convert_command.h"
#include "presentation/subtitle_lines.h"
#include "presentation/time_label.h"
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

const SheetCase sheetCases[] = {
    {"SubRip_with_overlaps_and_a_split_cue",
     "night train.srt",
     overlapsAndSplit,
     {"part 1 of 3", "part 3 of 3; part 2 is not shown"}},
    {"MicroDVD_at_23_976_with_a_header",
     "film.sub",
     "{1}{1}23.976\n{240}{300}One|two\n{2400}{2520}Three\n{86000}{86100}After an hour\n",
     {}},
    {"Hostile_markup_and_control_bytes",
     "<b>&\"'.sub",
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

std::string Unescaped(std::string_view html) {
  static constexpr std::pair<std::string_view, char> references[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string text;
  for (size_t i = 0; i < html.size();) {
    bool replaced = false;
    for (const auto& [reference, c] : references) {
      if (html.substr(i).starts_with(reference)) {
        text += c;
        i += reference.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) text += html[i++];
  }
  return text;
}

// The text between `open` and the next `close` from `at`, `at` moved past it.
std::string Between(std::string_view page, std::string_view open, std::string_view close,
                    size_t& at) {
  const size_t from = page.find(open, at) + open.size();
  const size_t to = page.find(close, from);
  at = to + close.size();
  return Unescaped(page.substr(from, to - from));
}

struct PageRows {
  std::vector<Row> rows;
  std::vector<std::string> marks;
};

PageRows SheetRows(std::string_view page) {
  PageRows found;
  for (size_t at = page.find("<tr><td"); at != std::string_view::npos;
       at = page.find("<tr><td", at)) {
    Row row;
    row.label = Between(page, "<td class=\"start\">", "</td>", at);
    row.lineOne = Between(page, "<td class=\"text\"><div>", "</div>", at);
    row.lineTwo = Between(page, "<div>", "</div>", at);
    const std::string mark = Between(page, "<td class=\"mark\">", "</td>", at);
    if (!mark.empty()) found.marks.push_back(mark);
    found.rows.push_back(row);
  }
  return found;
}

// The page with the rows' own tags taken out: whatever "<" is left came from a file.
std::string WithoutRowTags(std::string page) {
  for (const std::string_view tag :
       {"<tr>", "</tr>", "<td class=\"number\">", "<td class=\"start\">", "<td class=\"length\">",
        "<td class=\"text\">", "<td class=\"mark\">", "</td>", "<div>", "</div>"}) {
    for (size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at))
      page.erase(at, tag.size());
  }
  return page;
}

class Sheets : public testing::TestWithParam<SheetCase> {};

TEST_P(Sheets, ShowEachEntryAtItsLabelAsTheReaderDrawsIt) {
  std::string report;
  const std::string readerFile = ConvertedAs(Product::readerFile, GetParam(), report);
  const std::vector<Row> reader = ReaderRows(readerFile, ReaderRate(report));
  const std::string page = ConvertedAs(Product::sheet, GetParam(), report);
  const PageRows sheet = SheetRows(page);
  ASSERT_FALSE(reader.empty());
  EXPECT_EQ(sheet.rows, reader);
  EXPECT_EQ(sheet.marks, GetParam().marks);
}

TEST_P(Sheets, KeepTheFilesTextAndNameText) {
  std::string report;
  const std::string page = ConvertedAs(Product::sheet, GetParam(), report);
  const size_t body = page.find("<tbody>");
  const size_t bodyEnd = page.find("</tbody>");
  ASSERT_LT(body, bodyEnd);
  EXPECT_EQ(WithoutRowTags(page.substr(body + 7, bodyEnd - body - 7)).find('<'), std::string::npos);
  const std::string heading = page.substr(0, body);
  size_t at = 0;
  EXPECT_EQ(Between(heading, "<title>", "</title>", at), GetParam().fileName);
  EXPECT_NE(heading.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                         "'none'; script-src 'none'; connect-src 'none';"),
            std::string::npos);
  for (const unsigned char c : page) EXPECT_TRUE(c >= 32 || c == '\n') << int{c};
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Sheets, testing::ValuesIn(sheetCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
