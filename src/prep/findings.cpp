#include "prep/findings.h"

namespace {

struct Wording {
  std::string_view one;
  std::string_view many;
};

// Built from the same list as FindingKind and so in the same order, which is what lets Sentence
// index it by the kind's number.
constexpr Wording wordings[] = {
#define KESTROVA_PREP_FINDING_WORDING(name, one, many) {one, many},
    KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_WORDING)
#undef KESTROVA_PREP_FINDING_WORDING
};

// The value a "{...}" mark at the start of `rest` stands for, and the mark's length; 0 when
// `rest` does not begin with a mark.
size_t MarkValue(std::string_view rest, uint64_t count, uint64_t line,
                 std::span<const std::string> values, std::string& value) {
  if (rest.starts_with("{n}")) {
    value = std::to_string(count);
    return 3;
  }
  if (rest.starts_with("{line}")) {
    value = std::to_string(line);
    return 6;
  }
  // Letters count from 'a': {b} is values[1], while {c} with two values falls past the end and
  // stays in the text as written.
  if (rest.size() < 3 || rest[0] != '{' || rest[2] != '}' || rest[1] < 'a') return 0;
  const auto index = static_cast<size_t>(rest[1] - 'a');
  if (index >= values.size()) return 0;
  value = values[index];
  return 3;
}

// The form for `count` of a "[one|many]" choice at the start of `rest`, and the choice's
// length; 0 when `rest` does not begin with one.
size_t Form(std::string_view rest, uint64_t count, std::string_view& form) {
  if (!rest.starts_with('[')) return 0;
  const size_t end = rest.find(']');
  // Looks for the bar only before the bracket. In "[entry|entries]" the bar is at 6 and the end at
  // 14, so the forms are 5 and 7 characters long and 15 are used up.
  const size_t bar = rest.substr(0, end).find('|');
  if (end == std::string_view::npos || bar == std::string_view::npos) return 0;
  form = count == 1 ? rest.substr(1, bar - 1) : rest.substr(bar + 1, end - bar - 1);
  return end + 1;
}

}  // namespace

Tally& Findings::Add(FindingKind kind, uint64_t line) {
  Tally& tally = tallies[static_cast<size_t>(kind)];
  // Only the first occurrence sets the line. The values are left to the caller, through the
  // returned reference.
  if (tally.count++ == 0) tally.firstLine = line;
  return tally;
}

void Findings::Append(const Findings& later) {
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    Tally& tally = tallies[kind];
    const Tally& more = later.tallies[kind];
    if (tally.count == 0)
      tally = more;
    else
      tally.count += more.count;
  }
}

std::string Sentence(FindingKind kind, const Tally& tally) {
  const Wording& wording = wordings[static_cast<size_t>(kind)];
  const std::string values[] = {tally.a, tally.b};
  return Filled(tally.count == 1 ? wording.one : wording.many, tally.count, tally.firstLine,
                values);
}

std::string Filled(std::string_view pattern, uint64_t count, uint64_t line,
                   std::span<const std::string> values) {
  std::string text;
  std::string value;
  std::string_view form;
  for (size_t at = 0; at < pattern.size();) {
    const std::string_view rest = pattern.substr(at);
    if (const size_t mark = MarkValue(rest, count, line, values, value)) {
      text += value;
      at += mark;
    } else if (const size_t choice = Form(rest, count, form)) {
      // The form is copied as it stands: a mark inside a choice is not filled.
      text += form;
      at += choice;
    } else {
      text += pattern[at++];
    }
  }
  return text;
}

std::string Counted(uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
