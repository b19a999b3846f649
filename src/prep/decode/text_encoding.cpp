#include "prep/decode/text_encoding.h"

namespace {

struct EncodingFacts {
  std::string_view name;
  std::string_view fromName;
  uint16_t codePage;
};

constexpr EncodingFacts encodingFacts[] = {
#define KESTROVA_PREP_ENCODING_FACTS(name, text, from, codePage) {text, from, codePage},
    KESTROVA_PREP_ENCODINGS(KESTROVA_PREP_ENCODING_FACTS)
#undef KESTROVA_PREP_ENCODING_FACTS
};

const EncodingFacts& FactsOf(TextEncoding encoding) {
  return encodingFacts[static_cast<size_t>(encoding)];
}

}  // namespace

std::string_view EncodingName(TextEncoding encoding) {
  return FactsOf(encoding).name;
}

std::string_view FromName(TextEncoding encoding) {
  return FactsOf(encoding).fromName;
}

uint16_t CodePageNumber(TextEncoding encoding) {
  return FactsOf(encoding).codePage;
}
