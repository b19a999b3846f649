#pragma once
// What `kestrova-prep check` finds, as data: where, what kind, and the values the kind's sentence
// needs; the findings' table gives each kind its severity, its list and its sentence.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "prep/common/findings.h"

// One finding: its values in the order of the sentence's marks, at `line` and `column` (0 for
// the file as a whole), with `count` for the kinds that count something.
struct CheckFinding {
  FindingKind kind;
  FindingValues values{};
  uint64_t line = 0;
  int column = 0;
  uint64_t count = 0;
};

using CheckFindings = std::vector<CheckFinding>;

// The kind's sentence with the finding's count and values put in, the values escaped.
std::string Sentence(const CheckFinding& finding);

// The findings in order, compiler style ("NAME:LINE:COLUMN: severity: sentence"), each list cut
// to its first findings and the count of the rest.
void RenderFindings(std::string_view name, std::span<const CheckFinding> findings,
                    std::ostream& out);
