#pragma once
// The rows of a cue sheet read back from its page, as a person reads them off the paper, for
// the tests and the fuzz target.

#include <string>
#include <string_view>
#include <vector>

struct SheetRow {
  std::string label;
  std::string seconds;
  std::string lineOne;
  std::string lineTwo;
  std::string mark;
};

// The rows of `page`, their text with the references put back as the characters they stand for.
std::vector<SheetRow> SheetRows(std::string_view page);

// Whether the rows of `page` hold no tag but their own: whatever else stood for "<" came from a
// file.
bool RowsHoldOnlyTheirTags(std::string_view page);
