// Arbitrary bytes through kestrova-prep's encoding stage. For every input:
//   - the text is valid UTF-8, and UTF-8 input is a view of the input, not a copy, unless stray
//     NUL bytes were dropped: then the text holds none, and the first dropped is the input's
//     first NUL;
//   - text read from a legacy encoding holds no C1 control and no U+FFFD;
//   - the evidence of a thin guess is valid UTF-8, and a refusal names an offset in the file.
//
// The first byte picks the --from name (0: none), the rest is the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/common/utf8.h"
#include "prep/decode/text_decoding.h"

namespace {

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "the encoding stage broke its promise: %s\n", promise);
  std::abort();
}

bool IsUtf8(std::string_view text) {
  return ValidUtf8Length(text) == text.size();
}

bool HoldsC1OrReplacement(std::string_view utf8) {
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (utf8[i] == '\xC2' && static_cast<uint8_t>(utf8[i + 1]) <= 0x9F) return true;
  }
  return utf8.find("\xEF\xBF\xBD") != std::string_view::npos;
}

constexpr std::string_view fromNames[] = {"",         "UTF-8",  "UTF-16LE", "UTF-16BE",  "UTF-32LE",
                                          "UTF-32BE", "CP1250", "CP1251",   "CP1252",    "CP1255",
                                          "CP1258",   "KOI8-U", "GBK",      "GB18030",   "BIG5",
                                          "CP932",    "EUC-KR", "UTF-16",   "ISO-8859-2"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view from = fromNames[data[0] % std::size(fromNames)];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes, from, decoded, failure)) {
    Require(failure.offset <= bytes.size(), "a refusal names an offset in the file");
    return 0;
  }
  const EncodingDecision& decision = decoded.decision;
  Require(IsUtf8(decoded.text), "the text is valid UTF-8");
  const NulBytes& dropped = decision.droppedNuls;
  if (dropped.count > 0) {
    Require(decoded.text.find('\0') == std::string_view::npos, "the text holds no dropped NUL");
    Require(
        dropped.firstOffset == bytes.find('\0') && dropped.firstLine > 0 && dropped.firstColumn > 0,
        "the first dropped NUL is the input's first");
  }
  if (decision.encoding == TextEncoding::utf8 && dropped.count == 0) {
    Require(decoded.text.data() >= bytes.data() &&
                decoded.text.data() + decoded.text.size() == bytes.data() + bytes.size(),
            "UTF-8 input is a view of the input");
  }
  if (decision.encoding > TextEncoding::utf32BigEndian) {
    Require(!HoldsC1OrReplacement(decoded.text), "legacy text holds no C1 control or U+FFFD");
  }
  Require(IsUtf8(decision.evidence) && IsUtf8(decision.runnerUpEvidence),
          "the evidence is valid UTF-8");
  return 0;
}
