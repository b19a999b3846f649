// The encoding stage until its own decision lands: a byte-order mark, valid UTF-8, or one code
// page for the whole file, named or guessed.

#include "prep/text_decoding.h"

#include <cstring>

#include "platform/sdl/text_encoding.h"
#include "prep/cue_text.h"

namespace {

struct Named {
  TextEncoding encoding;
  std::string_view name;
  std::string_view fromName;
  std::string_view iconvName;
};

constexpr Named encodings[] = {
    {TextEncoding::utf8, "UTF-8", "UTF-8", "UTF-8"},
    {TextEncoding::utf16LittleEndian, "UTF-16 little-endian", "UTF-16LE", "UTF-16LE"},
    {TextEncoding::utf16BigEndian, "UTF-16 big-endian", "UTF-16BE", "UTF-16BE"},
    {TextEncoding::utf32LittleEndian, "UTF-32 little-endian", "UTF-32LE", "UTF-32LE"},
    {TextEncoding::utf32BigEndian, "UTF-32 big-endian", "UTF-32BE", "UTF-32BE"},
    {TextEncoding::windows1250, "WINDOWS-1250", "WINDOWS-1250", "WINDOWS-1250"},
    {TextEncoding::windows1251, "WINDOWS-1251", "WINDOWS-1251", "WINDOWS-1251"},
    {TextEncoding::windows1252, "WINDOWS-1252", "WINDOWS-1252", "WINDOWS-1252"},
    {TextEncoding::windows1253, "WINDOWS-1253", "WINDOWS-1253", "WINDOWS-1253"},
    {TextEncoding::windows1254, "WINDOWS-1254", "WINDOWS-1254", "WINDOWS-1254"},
    {TextEncoding::windows1255, "WINDOWS-1255", "WINDOWS-1255", "WINDOWS-1255"},
    {TextEncoding::windows1256, "WINDOWS-1256", "WINDOWS-1256", "WINDOWS-1256"},
    {TextEncoding::windows1257, "WINDOWS-1257", "WINDOWS-1257", "WINDOWS-1257"},
    {TextEncoding::windows1258, "WINDOWS-1258", "WINDOWS-1258", "WINDOWS-1258"},
    {TextEncoding::koi8r, "KOI8-R", "KOI8-R", "KOI8-R"},
    {TextEncoding::koi8u, "KOI8-U", "KOI8-U", "KOI8-U"},
    {TextEncoding::gbk, "GBK", "GBK", "GBK"},
    {TextEncoding::gb18030, "GB18030", "GB18030", "GB18030"},
    {TextEncoding::big5, "BIG5", "BIG5", "BIG5"},
    {TextEncoding::shiftJis, "SHIFT_JIS", "SHIFT_JIS", "SHIFT_JIS"},
    {TextEncoding::eucKr, "EUC-KR", "EUC-KR", "EUC-KR"},
};

const Named& Of(TextEncoding encoding) {
  return encodings[static_cast<size_t>(encoding)];
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

bool IsUtf8(std::string_view text) {
  return IsWholeUtf8(text);
}

bool Convert(std::string_view bytes, TextEncoding encoding, DecodedText& out) {
  if (!ConvertToUtf8(bytes, Of(encoding).iconvName, out.storage)) return false;
  out.text = out.storage;
  return true;
}

}  // namespace

const TextEncoding textEncodings[21] = {TextEncoding::utf8,
                                        TextEncoding::utf16LittleEndian,
                                        TextEncoding::utf16BigEndian,
                                        TextEncoding::utf32LittleEndian,
                                        TextEncoding::utf32BigEndian,
                                        TextEncoding::windows1250,
                                        TextEncoding::windows1251,
                                        TextEncoding::windows1252,
                                        TextEncoding::windows1253,
                                        TextEncoding::windows1254,
                                        TextEncoding::windows1255,
                                        TextEncoding::windows1256,
                                        TextEncoding::windows1257,
                                        TextEncoding::windows1258,
                                        TextEncoding::koi8r,
                                        TextEncoding::koi8u,
                                        TextEncoding::gbk,
                                        TextEncoding::gb18030,
                                        TextEncoding::big5,
                                        TextEncoding::shiftJis,
                                        TextEncoding::eucKr};

std::string_view EncodingName(TextEncoding encoding) {
  return Of(encoding).name;
}

std::string_view FromName(TextEncoding encoding) {
  return Of(encoding).fromName;
}

bool EncodingNamed(std::string_view name, TextEncoding& encoding) {
  std::string upper = Upper(name);
  if (upper.starts_with("CP") && upper.size() == 6) upper = "WINDOWS-" + upper.substr(2);
  if (upper == "LATIN1" || upper == "ISO-8859-1") upper = "WINDOWS-1252";
  if (upper == "ISO-8859-2") upper = "WINDOWS-1250";
  if (upper == "CP936") upper = "GBK";
  for (const Named& named : encodings) {
    if (upper == named.fromName || upper == named.name) {
      encoding = named.encoding;
      return true;
    }
  }
  return false;
}

bool DecodeText(std::string_view bytes, std::string_view fromName, DecodedText& out,
                DecodeFailure& failure) {
  EncodingDecision& decision = out.decision;
  decision = {};
  if (!fromName.empty()) {
    if (!EncodingNamed(fromName, decision.encoding)) {
      failure.kind = DecodeFailureKind::unknownName;
      return false;
    }
    decision.basis = EncodingBasis::named;
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    decision.basis = EncodingBasis::byteOrderMark;
    decision.byteOrderMark = true;
    bytes.remove_prefix(3);
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    decision.basis = EncodingBasis::byteOrderMark;
    decision.byteOrderMark = true;
    decision.encoding =
        bytes[0] == '\xFF' ? TextEncoding::utf16LittleEndian : TextEncoding::utf16BigEndian;
    bytes.remove_prefix(2);
  } else if (IsUtf8(bytes)) {
    decision.basis = EncodingBasis::validUtf8;
  } else {
    decision.basis = EncodingBasis::guessed;
    std::string guess = GuessCodePage(bytes);
    if (guess.starts_with("ISO-8859-") || guess.starts_with("MAC") || guess.starts_with("IBM"))
      guess = guess == "ISO-8859-5"                             ? "WINDOWS-1251"
              : guess == "ISO-8859-1" || guess == "ISO-8859-15" ? "WINDOWS-1252"
                                                                : "WINDOWS-1250";
    if (!EncodingNamed(guess, decision.encoding)) decision.encoding = TextEncoding::windows1252;
  }
  if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr &&
      decision.encoding != TextEncoding::utf16LittleEndian &&
      decision.encoding != TextEncoding::utf16BigEndian) {
    failure.kind = DecodeFailureKind::notText;
    return false;
  }
  if (decision.encoding == TextEncoding::utf8) {
    out.text = bytes;
    if (IsUtf8(bytes)) return true;
    failure = {DecodeFailureKind::invalidBytes, TextEncoding::utf8, 0};
    return false;
  }
  if (Convert(bytes, decision.encoding, out)) return true;
  failure = {DecodeFailureKind::invalidBytes, decision.encoding, 0};
  return false;
}
