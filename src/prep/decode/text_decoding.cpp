#include "prep/decode/text_decoding.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/common/utf8.h"
#include "prep/common/characters.h"
#include "prep/common/workers.h"
#include "prep/decode/encoding_guess.h"
#include "prep/decode/legacy_encoding.h"

namespace {

// Names besides "CP" or "WINDOWS-" and the code page number, written without case, "-" or
// "_"; ISO-8859-1 and -9 are read as their Windows extensions, as browsers do.
struct Alias {
  std::string_view spelling;
  TextEncoding encoding;
};
constexpr Alias aliases[] = {
    {"UTF8", TextEncoding::utf8},
    {"UTF16", TextEncoding::utf16LittleEndian},
    {"UTF16LE", TextEncoding::utf16LittleEndian},
    {"UTF16BE", TextEncoding::utf16BigEndian},
    {"UTF32", TextEncoding::utf32LittleEndian},
    {"UTF32LE", TextEncoding::utf32LittleEndian},
    {"UTF32BE", TextEncoding::utf32BigEndian},
    {"ASCII", TextEncoding::windows1252},
    {"USASCII", TextEncoding::windows1252},
    {"LATIN1", TextEncoding::windows1252},
    {"ISO88591", TextEncoding::windows1252},
    {"LATIN5", TextEncoding::windows1254},
    {"ISO88599", TextEncoding::windows1254},
    {"KOI8R", TextEncoding::koi8r},
    {"KOI8U", TextEncoding::koi8u},
    {"GBK", TextEncoding::gbk},
    {"GB2312", TextEncoding::gbk},
    {"EUCCN", TextEncoding::gbk},
    {"GB18030", TextEncoding::gb18030},
    {"BIG5", TextEncoding::big5},
    {"SHIFTJIS", TextEncoding::shiftJis},
    {"SJIS", TextEncoding::shiftJis},
    {"WINDOWS31J", TextEncoding::shiftJis},
    {"MSKANJI", TextEncoding::shiftJis},
    {"EUCKR", TextEncoding::eucKr},
    {"UHC", TextEncoding::eucKr},
};

// `name` in capitals without separators; empty when it holds anything but ASCII letters, digits
// and separators, or is too long to be a name.
std::string Spelling(std::string_view name) {
  constexpr size_t longestName = 24;
  std::string spelling;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ' || c == '.') continue;
    if (!IsAsciiLetter(c) && !IsDigit(c)) return {};
    spelling += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (spelling.size() > longestName) return {};
  }
  return spelling;
}

bool CodePageNamed(std::string_view spelling, TextEncoding& encoding) {
  for (const std::string_view prefix : {"WINDOWS", "WIN", "XCP", "CP", "MS"}) {
    if (spelling.starts_with(prefix)) {
      spelling.remove_prefix(prefix.size());
      break;
    }
  }
  if (spelling.empty() || spelling.size() > 5 || !IsDigits(spelling)) return false;
  const unsigned number = static_cast<unsigned>(std::stoul(std::string(spelling)));
  for (const TextEncoding candidate : textEncodings) {
    if (CodePageNumber(candidate) == number) {
      encoding = candidate;
      return true;
    }
  }
  return false;
}

struct ByteOrderMark {
  std::string_view bytes;
  TextEncoding encoding;
};
// UTF-32's little-endian mark starts with UTF-16's, so it is looked for first.
constexpr ByteOrderMark byteOrderMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), TextEncoding::utf32LittleEndian},
    {std::string_view("\0\0\xFE\xFF", 4), TextEncoding::utf32BigEndian},
    {"\xEF\xBB\xBF", TextEncoding::utf8},
    {"\xFF\xFE", TextEncoding::utf16LittleEndian},
    {"\xFE\xFF", TextEncoding::utf16BigEndian},
};

const ByteOrderMark* MarkAtStart(std::string_view bytes) {
  for (const ByteOrderMark& mark : byteOrderMarks) {
    if (bytes.starts_with(mark.bytes)) return &mark;
  }
  return nullptr;
}

bool IsUnicode(TextEncoding encoding) {
  return encoding <= TextEncoding::utf32BigEndian;
}

// Appends UTF-16 or UTF-32 `bytes` as UTF-8; false, with `offset` at the first unit that is no
// character (a lone surrogate, a value past U+10FFFF, a unit cut off by the end).
bool AppendUtf16Or32AsUtf8(std::string_view bytes, TextEncoding encoding, std::string& utf8,
                           size_t& offset) {
  const bool wide =
      encoding == TextEncoding::utf32LittleEndian || encoding == TextEncoding::utf32BigEndian;
  const bool bigEndian =
      encoding == TextEncoding::utf16BigEndian || encoding == TextEncoding::utf32BigEndian;
  const size_t unitBytes = wide ? 4 : 2;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto unitAt = [&](size_t at) {
    char32_t unit = 0;
    for (size_t k = 0; k < unitBytes; ++k) {
      unit |= static_cast<char32_t>(data[at + k]) << (8 * (bigEndian ? unitBytes - 1 - k : k));
    }
    return unit;
  };
  utf8.reserve(utf8.size() + bytes.size() / unitBytes * 3);
  size_t at = 0;
  for (; at + unitBytes <= bytes.size(); at += unitBytes) {
    char32_t character = unitAt(at);
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (surrogate && !wide && character < 0xDC00 && at + 2 * unitBytes <= bytes.size()) {
      const char32_t low = unitAt(at + unitBytes);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(utf8, 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00));
        at += unitBytes;
        continue;
      }
    }
    if (surrogate || character > 0x10FFFF) break;
    AppendUtf8(utf8, character);
  }
  offset = at;
  return at == bytes.size();
}

// The control characters of `text` other than tab, line ends, form feed and Ctrl-Z, counted;
// nothing where it holds a NUL.
std::optional<size_t> ControlCount(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // Counted in blocks that a byte-wide count cannot overflow, which the compiler does many
  // bytes at a time.
  constexpr size_t blockBytes = 255;
  size_t controls = 0;
  for (size_t start = 0; start < text.size(); start += blockBytes) {
    const std::string_view block = text.substr(start, blockBytes);
    uint8_t count = 0;
    for (const char c : block) {
      const auto byte = static_cast<uint8_t>(c);
      const bool allowed =
          byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == 0x1A;
      count += static_cast<uint8_t>((byte < 0x20 && !allowed) || byte == 0x7F);
    }
    controls += count;
  }
  return controls;
}

// True when the decoded `text` reads as text: no NUL, and those control characters a quarter
// of it at most. Counted over the cores in shares.
bool IsText(std::string_view text) {
  constexpr size_t leastBytesShared = size_t{1} << 22;
  std::atomic<size_t> controls = 0;
  std::atomic<bool> hasNul = false;
  InShares(text.size(), leastBytesShared, [&](size_t from, size_t to) {
    const std::optional<size_t> count = ControlCount(text.substr(from, to - from));
    if (count)
      controls += *count;
    else
      hasNul = true;
  });
  return !hasNul && controls <= text.size() / 4;
}

// Reads `bytes` (the whole file when `start` is 0, else the part after a byte-order mark) in
// `encoding` into `out`.
bool DecodeIn(std::string_view bytes, size_t start, TextEncoding encoding, DecodedText& out,
              DecodeFailure& failure) {
  const std::string_view body = bytes.substr(start);
  size_t offset = 0;
  bool read = true;
  if (encoding == TextEncoding::utf8) {
    offset = ValidUtf8Length(body);
    read = offset == body.size();
    out.text = body;
  } else {
    read = IsUnicode(encoding) ? AppendUtf16Or32AsUtf8(body, encoding, out.storage, offset)
                               : AppendLegacyAsUtf8(body, encoding, out.storage, offset);
    out.text = out.storage;
  }
  out.decision.encoding = encoding;
  if (!read) {
    failure = {DecodeFailureKind::invalidBytes, encoding, start + offset};
    return false;
  }
  if (!IsText(out.text)) {
    failure = {DecodeFailureKind::notText};
    return false;
  }
  return true;
}

// UTF-16 or UTF-32 without a mark: ASCII characters put NUL bytes in every other place (or in
// the upper two of every four), and subtitle files are full of ASCII digits. UTF-32 is taken
// where the upper half of most units is NUL, UTF-16 where its NUL places hold at least an
// eighth of the bytes, and either only where it reads the file as text.
bool DecodeByPattern(std::string_view bytes, DecodedText& out, DecodeFailure& failure) {
  size_t nulsAt[4] = {};
  for (size_t i = 0; i < bytes.size(); ++i) nulsAt[i % 4] += static_cast<size_t>(bytes[i] == '\0');
  const size_t even = nulsAt[0] + nulsAt[2];
  const size_t odd = nulsAt[1] + nulsAt[3];
  struct Pattern {
    TextEncoding encoding;
    bool fits;
    size_t unitBytes;
  };
  const size_t units32 = bytes.size() / 4;
  const Pattern patterns[] = {
      {TextEncoding::utf32LittleEndian, std::min(nulsAt[2], nulsAt[3]) * 2 > units32, 4},
      {TextEncoding::utf32BigEndian, std::min(nulsAt[0], nulsAt[1]) * 2 > units32, 4},
      {odd >= even ? TextEncoding::utf16LittleEndian : TextEncoding::utf16BigEndian,
       std::max(odd, even) >= bytes.size() / 8, 2},
  };
  for (const Pattern& pattern : patterns) {
    if (!pattern.fits || bytes.size() % pattern.unitBytes != 0) continue;
    out.storage.clear();
    if (DecodeIn(bytes, 0, pattern.encoding, out, failure)) {
      out.decision.basis = EncodingBasis::bytePattern;
      return true;
    }
  }
  out.storage.clear();
  out.text = {};
  failure = {DecodeFailureKind::notText};
  return false;
}

}  // namespace

bool EncodingNamed(std::string_view name, TextEncoding& encoding) {
  const std::string spelling = Spelling(name);
  if (spelling.empty()) return false;
  for (const Alias& alias : aliases) {
    if (alias.spelling == spelling) {
      encoding = alias.encoding;
      return true;
    }
  }
  return CodePageNamed(spelling, encoding);
}

namespace {

// `DecodeText` without its allowance for stray NUL bytes.
bool DecodeWhole(std::string_view bytes, std::string_view fromName, DecodedText& out,
                 DecodeFailure& failure) {
  out.text = {};
  out.storage.clear();
  out.decision = {};
  const ByteOrderMark* mark = MarkAtStart(bytes);
  if (!fromName.empty()) {
    TextEncoding named = TextEncoding::utf8;
    if (!EncodingNamed(fromName, named)) {
      failure = {DecodeFailureKind::unknownName};
      return false;
    }
    // A mark is removed only where it is the named encoding's own.
    if (mark != nullptr && mark->encoding != named) mark = nullptr;
    out.decision.basis = EncodingBasis::named;
    out.decision.byteOrderMark = mark != nullptr;
    return DecodeIn(bytes, mark == nullptr ? 0 : mark->bytes.size(), named, out, failure);
  }
  if (mark != nullptr) {
    out.decision.basis = EncodingBasis::byteOrderMark;
    out.decision.byteOrderMark = true;
    return DecodeIn(bytes, mark->bytes.size(), mark->encoding, out, failure);
  }
  if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
    return DecodeByPattern(bytes, out, failure);
  }
  if (ValidUtf8Length(bytes) == bytes.size()) {
    out.decision.basis = EncodingBasis::validUtf8;
    out.text = bytes;
    if (IsText(bytes)) return true;
    failure = {DecodeFailureKind::notText};
    return false;
  }
  if (!DecodeByGuess(bytes, out.decision, out.storage) || !IsText(out.storage)) {
    out.storage.clear();
    failure = {DecodeFailureKind::notText};
    return false;
  }
  out.text = out.storage;
  return true;
}
// The NUL bytes of `bytes`, the first at `first`: their count and the first one's place.
NulBytes NulsIn(std::string_view bytes, size_t first) {
  NulBytes nuls{.count = 0, .firstOffset = first, .firstLine = 1, .firstColumn = 1};
  for (size_t i = 0; i < first; ++i) {
    const bool lineEnds = bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n');
    nuls.firstLine += lineEnds;
    nuls.firstColumn = lineEnds ? 1 : nuls.firstColumn + 1;
  }
  nuls.count = static_cast<size_t>(std::count(bytes.begin() + first, bytes.end(), '\0'));
  return nuls;
}

std::string WithoutNuls(std::string_view bytes) {
  std::string kept;
  kept.reserve(bytes.size());
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
               [](char c) { return c != '\0'; });
  return kept;
}

}  // namespace

bool DecodeText(std::string_view bytes, std::string_view fromName, DecodedText& out,
                DecodeFailure& failure) {
  if (DecodeWhole(bytes, fromName, out, failure)) return true;
  const size_t firstNul = bytes.find('\0');
  if (failure.kind != DecodeFailureKind::notText || firstNul == std::string_view::npos)
    return false;
  failure.nuls = NulsIn(bytes, firstNul);
  std::string kept = WithoutNuls(bytes);
  DecodeFailure keptFailure;
  if (!DecodeWhole(kept, fromName, out, keptFailure)) return false;
  // The text may be a view of what was kept: it moves into the storage, and the view with it.
  if (out.text.data() >= kept.data() && out.text.data() <= kept.data() + kept.size()) {
    const size_t start = static_cast<size_t>(out.text.data() - kept.data());
    const size_t size = out.text.size();
    out.storage = std::move(kept);
    out.text = std::string_view(out.storage).substr(start, size);
  }
  out.decision.droppedNuls = failure.nuls;
  return true;
}
