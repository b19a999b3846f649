/*
 * Guesses the encoding of raw bytes and re-encodes bytes from a named code page to UTF-8. The two
 * entry points share no state: each opens its own detector or converter and releases it before
 * returning.
 */
#include "platform/sdl/text_encoding.h"

#include <iconv.h>
#include <uchardet.h>

#include <cerrno>

namespace {

const iconv_t noConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Converts `bytes` on through `converter`, appending to `utf8`; an undefined byte becomes
// U+FFFD, and a character cut off at the end is dropped.
void ConvertAll(iconv_t converter, std::string_view bytes, std::string& utf8) {
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    // iconv advances both pointers and lowers both counts, so after E2BIG the next round resumes
    // where this one stopped, with the buffer emptied.
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (errno != EILSEQ) break;
    utf8 += replacementCharacter;
    ++in;
    --inLeft;
  }
}

}  // namespace

std::string GuessCodePage(std::string_view bytes) {
  uchardet_t detector = uchardet_new();
  std::string codePage;
  if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
    uchardet_data_end(detector);
    // Copied into the string now, because the detector owns the returned name and is deleted next.
    codePage = uchardet_get_charset(detector);
  }
  uchardet_delete(detector);
  return codePage;
}

bool ConvertToUtf8(std::string_view bytes, std::string_view codePage, std::string& utf8) {
  // iconv_open needs a terminated string, which a view does not promise.
  const std::string name(codePage);
  const iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == noConverter) return false;
  utf8.clear();
  ConvertAll(converter, bytes, utf8);
  iconv_close(converter);
  return true;
}
