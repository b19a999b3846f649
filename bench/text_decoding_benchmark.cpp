// kestrova-prep's encoding stage on 100 MB of subtitle text, in UTF-8 and in WINDOWS-1250,
// beside a plain copy of the same bytes.

#include <cstdio>
#include <string>

#include "prep/decode/text_decoding.h"
#include "subrip_sample.h"

namespace {

// SubRip cues with Czech text; `text` is a cue's text in the encoding under test.
std::string CzechSubRip(const char* text) {
  return SyntheticSubRip([text](int) { return text; });
}

void Measure(const char* name, const std::string& bytes) {
  const double copy = BestSeconds([&] {
    std::string copied = bytes;
    if (copied.empty()) std::puts("");
  });
  std::string encoding;
  const double decode = BestSeconds([&] {
    DecodedText decoded;
    DecodeFailure failure;
    if (DecodeText(bytes, "", decoded, failure)) {
      encoding = EncodingName(decoded.decision.encoding);
    }
  });
  const double megabytes = static_cast<double>(bytes.size()) / (1 << 20);
  std::printf("%-12s %6.0f MB: decoded as %s in %.3f s (%.0f MB/s); a plain copy %.3f s\n", name,
              megabytes, encoding.c_str(), decode, megabytes / decode, copy);
}

}  // namespace

int main() {
  Measure("UTF-8", CzechSubRip("<i>P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3"
                               "\xBD k\xC5\xAF\xC5\x88</i> \xC3\xBAp\xC4\x9Bl \xC4\x8F\xC3\xA1"
                               "belsk\xC3\xA9 \xC3\xB3"
                               "dy."));
  Measure("WINDOWS-1250",
          CzechSubRip("<i>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</i> \xFAp\xECl "
                      "\xEF\xE1"
                      "belsk\xE9 \xF3"
                      "dy."));
}
