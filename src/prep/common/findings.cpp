#include "prep/common/findings.h"

#include "platform/common/terminal_text.h"

namespace {

struct KindRow {
  Severity severity;
  CheckList list;
  std::string_view one;
  std::string_view many;  // empty: as for one
};

constexpr KindRow kinds[] = {
#define KESTROVA_PREP_FINDING_ROW(name, severity, list, one, many) \
  {Severity::severity, CheckList::list, one, many},
    KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_ROW)
#undef KESTROVA_PREP_FINDING_ROW
};

const KindRow& RowOf(FindingKind kind) {
  return kinds[static_cast<size_t>(kind)];
}

// A value's mark: "{a}", or "{a|one|many}" for the value with its noun.
size_t ValueMark(std::string_view rest, std::span<const FindingValue> values, std::string& value) {
  if (rest.size() < 3 || rest[0] != '{' || rest[1] < 'a') return 0;
  const auto index = static_cast<size_t>(rest[1] - 'a');
  if (index >= values.size()) return 0;
  const FindingValue& named = values[index];
  if (rest[2] == '}') {
    value = Written(named);
    return 3;
  }
  const size_t end = rest.find('}');
  const std::string_view nouns = rest.substr(2, end == std::string_view::npos ? 0 : end - 2);
  const size_t bar = nouns.find('|', 1);
  if (!nouns.starts_with('|') || bar == std::string_view::npos ||
      named.type != FindingValue::Type::number)
    return 0;
  const std::string_view noun =
      named.number == 1 ? nouns.substr(1, bar - 1) : nouns.substr(bar + 1);
  value = Written(named) + " " + std::string(noun);
  return end + 1;
}

// The value a "{...}" mark at the start of `rest` stands for, and the mark's length; 0 when
// `rest` does not begin with a mark.
size_t MarkValue(std::string_view rest, uint64_t count, uint64_t line,
                 std::span<const FindingValue> values, std::string& value) {
  if (rest.starts_with("{n}")) {
    value = std::to_string(count);
    return 3;
  }
  if (rest.starts_with("{line}")) {
    value = std::to_string(line);
    return 6;
  }
  return ValueMark(rest, values, value);
}

// The form for `count` of a "[one|many]" choice at the start of `rest`, and the choice's
// length; 0 when `rest` does not begin with one.
size_t Form(std::string_view rest, uint64_t count, std::string_view& form) {
  if (!rest.starts_with('[')) return 0;
  const size_t end = rest.find(']');
  const size_t bar = rest.substr(0, end).find('|');
  if (end == std::string_view::npos || bar == std::string_view::npos) return 0;
  form = count == 1 ? rest.substr(1, bar - 1) : rest.substr(bar + 1, end - bar - 1);
  return end + 1;
}

}  // namespace

Tally& Findings::Add(FindingKind kind, uint64_t line) {
  return Add(kind, [line] { return line; });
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

void Findings::Merge(const Findings& other) {
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    Tally& tally = tallies[kind];
    const Tally& more = other.tallies[kind];
    if (more.count == 0) continue;
    const uint64_t count = tally.count + more.count;
    if (tally.count == 0 || more.firstLine < tally.firstLine) tally = more;
    tally.count = count;
  }
}

std::string Written(const FindingValue& value) {
  switch (value.type) {
    case FindingValue::Type::number:
      return std::to_string(value.number);
    case FindingValue::Type::rate:
      return RateName(value.rate);
    case FindingValue::Type::seconds:
      return (value.number < 0 ? "-" : "+") + SecondsOfHundredths(value.number) + " s";
    case FindingValue::Type::offset:
      if (value.number == 0) return "on time";
      return SecondsOfHundredths(value.number) + (value.number < 0 ? " s early" : " s late");
    case FindingValue::Type::text:
      break;
  }
  return Escaped(value.text);
}

Severity SeverityOf(FindingKind kind) {
  return RowOf(kind).severity;
}

CheckList ListOf(FindingKind kind) {
  return RowOf(kind).list;
}

std::string Sentence(FindingKind kind, uint64_t count, uint64_t line,
                     std::span<const FindingValue> values) {
  const KindRow& row = RowOf(kind);
  return Filled(count == 1 || row.many.empty() ? row.one : row.many, count, line, values);
}

std::string Sentence(FindingKind kind, const Tally& tally) {
  return Sentence(kind, tally.count, tally.firstLine, tally.values);
}

std::string Phrase(const Said& said) {
  return Sentence(said.kind, 1, 0, said.values);
}

std::string Listed(std::span<const uint64_t> numbers, uint64_t more) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const FindingValue number = FindingValue::Number(static_cast<int64_t>(numbers[i]));
    if (i == 0)
      text = Written(number);
    else if (i + 1 == numbers.size() && more == 0)
      text = Phrase({FindingKind::listedLast, {text, number}});
    else
      text += ", " + Written(number);
  }
  if (more == 0) return text;
  return Phrase(
      {FindingKind::listedMore, {text, FindingValue::Number(static_cast<int64_t>(more))}});
}

std::string Filled(std::string_view pattern, uint64_t count, uint64_t line,
                   std::span<const FindingValue> values) {
  std::string text;
  std::string value;
  std::string_view form;
  for (size_t at = 0; at < pattern.size();) {
    const std::string_view rest = pattern.substr(at);
    if (const size_t mark = MarkValue(rest, count, line, values, value)) {
      text += value;
      at += mark;
    } else if (const size_t choice = Form(rest, count, form)) {
      text += form;
      at += choice;
    } else {
      text += pattern[at++];
    }
  }
  return text;
}
