#include "prep/findings.h"

#include "platform/common/utf8.h"

namespace {

struct Wording {
  std::string_view one;
  std::string_view many;
};

constexpr Wording wordings[] = {
#define KESTROVA_PREP_FINDING_WORDING(name, one, many) {one, many},
    KESTROVA_PREP_FINDINGS(KESTROVA_PREP_FINDING_WORDING)
#undef KESTROVA_PREP_FINDING_WORDING
};

void Replace(std::string& text, std::string_view mark, std::string_view value) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), value);
    at += value.size();
  }
}

}  // namespace

Tally& Findings::Add(FindingKind kind, uint64_t line) {
  Tally& tally = tallies[static_cast<size_t>(kind)];
  if (tally.count++ == 0) tally.firstLine = line;
  return tally;
}

std::string Sentence(FindingKind kind, const Tally& tally) {
  const Wording& wording = wordings[static_cast<size_t>(kind)];
  std::string text(tally.count == 1 ? wording.one : wording.many);
  Replace(text, "{n}", std::to_string(tally.count));
  Replace(text, "{line}", std::to_string(tally.firstLine));
  Replace(text, "{a}", tally.a);
  Replace(text, "{b}", tally.b);
  return text;
}

std::string Counted(uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string Escaped(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  const auto escape = [&escaped](unsigned char byte) {
    escaped += "\\x";
    escaped += hex[byte >> 4];
    escaped += hex[byte & 15];
  };
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 32 || byte == 127)
        escape(byte);
      else
        escaped += text[i];
      ++i;
      continue;
    }
    // A whole UTF-8 character that is not a C1 control passes; any other byte is escaped.
    const size_t length = Utf8SequenceLength(byte);
    const std::string_view character = text.substr(i, length);
    const bool c1 =
        byte == 0xC2 && character.size() == 2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (length > 1 && character.size() == length && !c1 && DecodeUtf8(character, nullptr, 0) >= 0) {
      escaped += character;
      i += length;
      continue;
    }
    escape(byte);
    ++i;
  }
  return escaped;
}
