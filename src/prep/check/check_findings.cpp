#include "prep/check/check_findings.h"

#include <array>

#include "platform/common/terminal_text.h"
#include "prep/common/findings.h"

namespace {

struct ListRow {
  uint64_t listed;
  std::string_view first;
  std::string_view one;
  std::string_view many;
};

constexpr ListRow lists[] = {
#define KESTROVA_CHECK_LIST_ROW(name, listed, first, one, many) {listed, first, one, many},
    KESTROVA_CHECK_LISTS(KESTROVA_CHECK_LIST_ROW)
#undef KESTROVA_CHECK_LIST_ROW
};
constexpr size_t checkLists = std::size(lists);

constexpr std::string_view severityNames[] = {"refused", "note", "opens"};

void Say(std::ostream& out, std::string_view name, uint64_t line, int column, Severity severity,
         std::string_view sentence) {
  out << Escaped(name);
  if (line > 0) out << ":" << line << ":" << column;
  out << ": " << severityNames[static_cast<size_t>(severity)] << ": " << sentence << "\n";
}

// What each list has said and kept back, as the findings go by.
struct ListCounts {
  std::array<uint64_t, checkLists> said{};
  std::array<uint64_t, checkLists> unsaid{};
  std::array<Severity, checkLists> unsaidSeverity{};
  bool unsaidTold = false;

  void TellUnsaid(std::ostream& out, std::string_view name) {
    unsaidTold = true;
    for (size_t list = 0; list < checkLists; ++list) {
      if (unsaid[list] == 0) continue;
      const std::string_view noun = unsaid[list] == 1 ? lists[list].one : lists[list].many;
      Say(out, name, 0, 0, unsaidSeverity[list],
          Sentence(FindingKind::moreInList, unsaid[list], 0, {{noun}}));
    }
  }
};

}  // namespace

std::string Sentence(const CheckFinding& finding) {
  return Sentence(finding.kind, finding.count, finding.line, finding.values);
}

void RenderFindings(std::string_view name, std::span<const CheckFinding> findings,
                    std::ostream& out) {
  ListCounts counts;
  for (const CheckFinding& finding : findings) {
    const CheckList listed = ListOf(finding.kind);
    const Severity severity = SeverityOf(finding.kind);
    const auto list = static_cast<size_t>(listed);
    if (listed == CheckList::closing && !counts.unsaidTold) counts.TellUnsaid(out, name);
    if (counts.said[list] == lists[list].listed) {
      ++counts.unsaid[list];
      counts.unsaidSeverity[list] = severity;
      continue;
    }
    const std::string_view first = counts.said[list]++ == 0 ? lists[list].first : "";
    Say(out, name, finding.line, finding.column, severity, Sentence(finding) + std::string(first));
  }
  if (!counts.unsaidTold) counts.TellUnsaid(out, name);
}
