#include "prep/decode/encoding_guess.h"

#include <uchardet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/common/utf8.h"
#include "platform/text_conversion.h"
#include "prep/decode/legacy_encoding.h"

namespace {

// The candidates, most usual first: of two that read the bytes alike and score alike, the
// earlier is taken. GBK comes before GB18030, which extends it: bytes that both read alike are
// named for the code page they were most likely written in (936), which every system reads;
// GB18030 is named where only it reads them (its four-byte characters), GBK where only GBK does
// (its one-byte euro).
constexpr TextEncoding candidates[] = {
    TextEncoding::windows1252, TextEncoding::windows1250, TextEncoding::windows1251,
    TextEncoding::windows1253, TextEncoding::windows1254, TextEncoding::windows1255,
    TextEncoding::windows1256, TextEncoding::windows1257, TextEncoding::windows1258,
    TextEncoding::koi8r,       TextEncoding::koi8u,       TextEncoding::gbk,
    TextEncoding::gb18030,     TextEncoding::big5,        TextEncoding::shiftJis,
    TextEncoding::eucKr};

// The lines that hold non-ASCII bytes are the evidence; this much of them is read.
constexpr size_t sampleBytes = size_t{256} << 10;
// Fewer non-ASCII bytes than this are thin evidence whatever they read as.
constexpr size_t fewNonAsciiBytes = 16;
// At most this many characters are given as the evidence of each reading.
constexpr size_t evidenceCharacters = 4;

// What a character is, as far as telling text from a misreading goes.
enum class Kind : uint8_t {
  asciiLetter,
  asciiOther,
  latin,
  greek,
  cyrillic,
  hebrew,
  arabic,
  mark,  // a combining accent or vowel point
  ideograph,
  kana,
  hangul,
  halfwidthKana,
  punctuation,  // of running text: quotes, dashes, ellipsis, CJK punctuation, fullwidth forms
  neutral,      // no-break space, soft hyphen, direction marks
  symbol,
  unlikely,   // box drawing, arrows, mathematics, private use
  forbidden,  // a C1 control or U+FFFD, which no candidate may produce
  unknown,    // not yet worked out, in a ClassTable
};

enum class LetterCase : uint8_t { none, upper, lower };

struct CharacterClass {
  Kind kind;
  LetterCase letterCase = LetterCase::none;
};

bool Within(char32_t c, char32_t first, char32_t last) {
  return c >= first && c <= last;
}

bool IsTextPunctuation(char32_t c) {
  // In ascending order, for the search.
  constexpr char32_t marks[] = {0x00A1, 0x00AB, 0x00B7, 0x00BB, 0x00BF, 0x0387, 0x05BE,
                                0x05C0, 0x05C3, 0x05F3, 0x05F4, 0x060C, 0x061B, 0x061F,
                                0x2022, 0x2026, 0x2039, 0x203A, 0x266A, 0x266B, 0x30FB};
  return Within(c, 0x2010, 0x2015) || Within(c, 0x2018, 0x201F) || Within(c, 0x3000, 0x303F) ||
         Within(c, 0xFF01, 0xFF60) || Within(c, 0xFFE0, 0xFFE6) ||
         std::binary_search(std::begin(marks), std::end(marks), c);
}

// Latin-1 and Latin Extended-A: capitals and small letters, mostly alternating in the latter.
LetterCase LatinCase(char32_t c) {
  if (c < 0x0100) return c < 0x00DF ? LetterCase::upper : LetterCase::lower;
  if (c == 0x0138 || c == 0x0149 || c == 0x017F) return LetterCase::lower;
  const bool odd = (c & 1) != 0;
  const bool oddCapitals = Within(c, 0x0139, 0x0148) || Within(c, 0x0179, 0x017E);
  return odd == oddCapitals ? LetterCase::upper : LetterCase::lower;
}

CharacterClass LetterClass(char32_t c) {
  if (Within(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7 && c != 0x0192) {
    return {Kind::latin, c <= 0x017F ? LatinCase(c) : LetterCase::none};
  }
  if (Within(c, 0x1E00, 0x1EFF))
    return {Kind::latin, (c & 1) ? LetterCase::lower : LetterCase::upper};
  if (Within(c, 0x0386, 0x03CE) && c != 0x0387) {
    return {Kind::greek, c < 0x03AC && c != 0x0390 ? LetterCase::upper : LetterCase::lower};
  }
  if (Within(c, 0x0400, 0x04FF)) {
    if (c < 0x0430) return {Kind::cyrillic, LetterCase::upper};
    if (c < 0x0460) return {Kind::cyrillic, LetterCase::lower};
    return {Kind::cyrillic, (c & 1) ? LetterCase::lower : LetterCase::upper};
  }
  if (Within(c, 0x05D0, 0x05EA) || Within(c, 0x05F0, 0x05F2)) return {Kind::hebrew};
  if (Within(c, 0x0621, 0x064A) || Within(c, 0x0671, 0x06D5)) return {Kind::arabic};
  return {Kind::symbol};
}

CharacterClass ClassOf(char32_t c) {
  if (c < 0x80) {
    const bool letter = Within(c | 0x20, 'a', 'z');
    return {letter ? Kind::asciiLetter : Kind::asciiOther};
  }
  if (IsC1Control(c) || c == 0xFFFD) return {Kind::forbidden};
  if (c == 0x00A0 || c == 0x00AD || Within(c, 0x200B, 0x200F)) return {Kind::neutral};
  if (IsTextPunctuation(c)) return {Kind::punctuation};
  if (Within(c, 0x0300, 0x036F) || Within(c, 0x05B0, 0x05C7) || Within(c, 0x064B, 0x0652) ||
      c == 0x0670) {
    return {Kind::mark};
  }
  if (Within(c, 0x3400, 0x4DBF) || Within(c, 0x4E00, 0x9FFF) || Within(c, 0xF900, 0xFAFF) ||
      c >= 0x20000) {
    return {Kind::ideograph};
  }
  if (Within(c, 0x3040, 0x30FF) || Within(c, 0x31F0, 0x31FF)) return {Kind::kana};
  if (Within(c, 0xAC00, 0xD7A3)) return {Kind::hangul};
  if (Within(c, 0xFF61, 0xFF9F)) return {Kind::halfwidthKana};
  if (Within(c, 0x2190, 0x2BFF) || Within(c, 0xE000, 0xF8FF) || Within(c, 0x1100, 0x11FF) ||
      Within(c, 0x3130, 0x318F)) {
    return {Kind::unlikely};
  }
  return LetterClass(c);
}

// The classes of the characters of the Basic Multilingual Plane, each worked out the first time
// it is met: every candidate's reading of the sample holds mostly the same few.
class ClassTable {
 public:
  CharacterClass Of(char32_t c) {
    if (c >= classes_.size()) return ClassOf(c);
    CharacterClass& known = classes_[c];
    if (known.kind == Kind::unknown) known = ClassOf(c);
    return known;
  }

 private:
  std::vector<CharacterClass> classes_ = std::vector<CharacterClass>(0x10000, {Kind::unknown});
};

bool IsLetter(Kind kind) {
  return kind == Kind::asciiLetter || (kind >= Kind::latin && kind <= Kind::arabic);
}

bool IsEastAsian(Kind kind) {
  return kind == Kind::ideograph || kind == Kind::kana || kind == Kind::hangul;
}

// The script of a letter, ASCII letters being Latin.
Kind ScriptOf(Kind kind) {
  return kind == Kind::asciiLetter ? Kind::latin : kind;
}

// What one character says for the candidate `encoding` by itself.
int CharacterScore(Kind kind, TextEncoding encoding) {
  const bool chinese = encoding == TextEncoding::gb18030 || encoding == TextEncoding::gbk ||
                       encoding == TextEncoding::big5;
  switch (kind) {
    case Kind::ideograph:
      return chinese || encoding == TextEncoding::shiftJis ? 3 : 0;
    case Kind::kana:
      return encoding == TextEncoding::shiftJis ? 3 : 0;
    case Kind::hangul:
      return encoding == TextEncoding::eucKr ? 3 : -2;
    case Kind::halfwidthKana:
      return -2;
    case Kind::symbol:
      return -1;
    case Kind::unlikely:
      return -4;
    default:
      return 0;
  }
}

// What two neighbouring characters say together: letters of one script in a word are text,
// letters of two scripts in one word a misreading.
int NeighbourScore(CharacterClass before, CharacterClass after) {
  const Kind a = before.kind;
  const Kind b = after.kind;
  if (IsLetter(a) && IsLetter(b)) {
    if (ScriptOf(a) != ScriptOf(b)) return -3;
    const bool capitalAfterSmall =
        before.letterCase == LetterCase::lower && after.letterCase == LetterCase::upper;
    return capitalAfterSmall ? -1 : 2;
  }
  if (b == Kind::mark) return IsLetter(a) || a == Kind::mark ? 2 : -2;
  if (a == Kind::mark) return IsLetter(b) ? 2 : 0;
  if (IsEastAsian(a) || IsEastAsian(b)) {
    const Kind other = IsEastAsian(a) ? b : a;
    if (IsEastAsian(other) || other == Kind::punctuation || other == Kind::asciiOther) return 1;
    return IsLetter(other) ? -3 : 0;
  }
  if ((IsLetter(a) && b == Kind::punctuation) || (a == Kind::punctuation && IsLetter(b))) return 1;
  return 0;
}

// A candidate, how much its reading of the sample looks like text, and a digest of that reading
// to tell the candidates that read it alike.
struct Reading {
  TextEncoding encoding;
  int64_t score = 0;
  uint64_t digest = 0;
};

// Scores `characters` as `reading` of the sample; false when they hold a character no
// candidate may produce.
bool Score(std::u32string_view characters, ClassTable& classes, Reading& reading) {
  CharacterClass before{Kind::asciiOther};
  uint64_t digest = 14695981039346656037u;  // FNV-1a
  for (const char32_t c : characters) {
    digest = (digest ^ c) * 1099511628211u;
    const CharacterClass current = classes.Of(c);
    if (current.kind == Kind::forbidden) return false;
    if (c >= 0x80 || before.kind > Kind::asciiOther) {
      reading.score +=
          CharacterScore(current.kind, reading.encoding) + NeighbourScore(before, current);
    }
    before = current;
  }
  reading.digest = digest;
  return true;
}

// The lines that hold non-ASCII bytes, up to `sampleBytes` of them. A line cut there is cut
// after a byte below 0x30, which no multi-byte character holds, so the sample is whole characters.
std::string SampleOf(std::string_view bytes) {
  std::string sample;
  const auto isHigh = [](char c) { return static_cast<uint8_t>(c) >= 0x80; };
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view line = bytes.substr(start, end - start);
    start = end;
    if (std::none_of(line.begin(), line.end(), isHigh)) continue;
    const size_t room = sampleBytes - sample.size();
    if (line.size() <= room) {
      sample += line;
      continue;
    }
    line = line.substr(0, room);
    const auto safe = std::find_if(line.rbegin(), line.rend(),
                                   [](char c) { return static_cast<uint8_t>(c) < 0x30; });
    if (safe != line.rend()) line = line.substr(0, static_cast<size_t>(line.rend() - safe));
    sample += line;
    break;
  }
  return sample;
}

// How many of each byte 0x80 to 0xFF the file holds: a single-byte page that leaves one of them
// undefined cannot be the file's.
std::array<size_t, 128> HighByteCounts(std::string_view bytes) {
  std::array<size_t, 128> counts{};
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x80) ++counts[byte - 0x80];
  }
  return counts;
}

bool ReadsEveryByte(TextEncoding page, const std::array<size_t, 128>& counts) {
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] > 0 && SingleByteCharacter(page, static_cast<uint8_t>(0x80 + i)) == 0)
      return false;
  }
  return true;
}

// The sample as `encoding` reads it; false when it cannot.
bool ReadSample(std::string_view sample, TextEncoding encoding, std::u32string& characters) {
  if (IsSingleByte(encoding)) {
    characters.resize(sample.size());
    for (size_t i = 0; i < sample.size(); ++i) {
      const auto byte = static_cast<uint8_t>(sample[i]);
      characters[i] = byte < 0x80 ? byte : SingleByteCharacter(encoding, byte);
    }
    return true;
  }
  std::string utf8;
  if (!ConvertCodePageToUtf8(CodePageNumber(encoding), sample, utf8)) return false;
  characters.resize(utf8.size());
  const ptrdiff_t count = DecodeUtf8(utf8, characters.data(), characters.size());
  if (count < 0) return false;
  characters.resize(static_cast<size_t>(count));
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return upper(x) == upper(y); });
}

struct DetectorDeleter {
  void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};

// The candidate that uchardet's guess for `sample` stands for: an ISO-8859, Mac or DOS page is
// taken as the Windows page of its script. False when it names none of them.
bool UchardetGuess(std::string_view sample, TextEncoding& encoding) {
  struct Counterpart {
    std::string_view guess;
    TextEncoding encoding;
  };
  static constexpr Counterpart counterparts[] = {{"WINDOWS-1252", TextEncoding::windows1252},
                                                 {"ISO-8859-1", TextEncoding::windows1252},
                                                 {"ISO-8859-15", TextEncoding::windows1252},
                                                 {"MAC-ROMAN", TextEncoding::windows1252},
                                                 {"WINDOWS-1250", TextEncoding::windows1250},
                                                 {"ISO-8859-2", TextEncoding::windows1250},
                                                 {"ISO-8859-16", TextEncoding::windows1250},
                                                 {"MAC-CENTRALEUROPE", TextEncoding::windows1250},
                                                 {"IBM852", TextEncoding::windows1250},
                                                 {"WINDOWS-1251", TextEncoding::windows1251},
                                                 {"ISO-8859-5", TextEncoding::windows1251},
                                                 {"MAC-CYRILLIC", TextEncoding::windows1251},
                                                 {"IBM855", TextEncoding::windows1251},
                                                 {"IBM866", TextEncoding::windows1251},
                                                 {"WINDOWS-1253", TextEncoding::windows1253},
                                                 {"ISO-8859-7", TextEncoding::windows1253},
                                                 {"WINDOWS-1254", TextEncoding::windows1254},
                                                 {"ISO-8859-9", TextEncoding::windows1254},
                                                 {"WINDOWS-1255", TextEncoding::windows1255},
                                                 {"ISO-8859-8", TextEncoding::windows1255},
                                                 {"IBM862", TextEncoding::windows1255},
                                                 {"WINDOWS-1256", TextEncoding::windows1256},
                                                 {"ISO-8859-6", TextEncoding::windows1256},
                                                 {"WINDOWS-1257", TextEncoding::windows1257},
                                                 {"ISO-8859-13", TextEncoding::windows1257},
                                                 {"ISO-8859-4", TextEncoding::windows1257},
                                                 {"WINDOWS-1258", TextEncoding::windows1258},
                                                 {"VISCII", TextEncoding::windows1258},
                                                 {"KOI8-R", TextEncoding::koi8r},
                                                 {"KOI8-U", TextEncoding::koi8u},
                                                 {"GB18030", TextEncoding::gb18030},
                                                 {"GB2312", TextEncoding::gb18030},
                                                 {"BIG5", TextEncoding::big5},
                                                 {"EUC-TW", TextEncoding::big5},
                                                 {"SHIFT_JIS", TextEncoding::shiftJis},
                                                 {"EUC-KR", TextEncoding::eucKr},
                                                 {"UHC", TextEncoding::eucKr}};
  const std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
  if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) return false;
  uchardet_data_end(detector.get());
  const std::string_view guess = uchardet_get_charset(detector.get());
  for (const Counterpart& row : counterparts) {
    if (SameIgnoringCase(row.guess, guess)) {
      encoding = row.encoding;
      return true;
    }
  }
  return false;
}

// The next line of `text` from `start`, its line feed included.
std::u32string_view LineAt(std::u32string_view text, size_t start) {
  const size_t end = text.find(U'\n', start);
  return text.substr(start, end == std::u32string_view::npos ? end : end - start + 1);
}

// Adds to `picked` the first characters of `line` that `other` lacks, up to `evidenceCharacters`
// in all. `other`'s characters are sorted once, so that a long line takes n log n, not n².
void AppendEvidence(std::u32string_view line, std::u32string_view other, std::u32string& picked) {
  if (picked.size() == evidenceCharacters) return;
  std::u32string others(other);
  std::sort(others.begin(), others.end());
  for (const char32_t c : line) {
    if (picked.size() == evidenceCharacters) return;
    if (c >= 0x80 && ClassOf(c).kind != Kind::neutral &&
        !std::binary_search(others.begin(), others.end(), c) &&
        picked.find(c) == std::u32string::npos) {
      picked += c;
    }
  }
}

std::string SpacedUtf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t c : characters) {
    if (!text.empty()) text += ' ';
    AppendUtf8(text, c);
  }
  return text;
}

// The characters that two readings of the sample differ by, a few of each, from the lines where
// they differ (both keep the sample's line feeds, which no candidate reads otherwise).
void FillEvidence(std::string_view sample, TextEncoding runnerUp, EncodingDecision& decision) {
  std::u32string winner;
  std::u32string other;
  ReadSample(sample, decision.encoding, winner);
  ReadSample(sample, runnerUp, other);
  std::u32string winnerPicked;
  std::u32string otherPicked;
  for (size_t i = 0, k = 0; i < winner.size() && k < other.size();) {
    const std::u32string_view winnerLine = LineAt(winner, i);
    const std::u32string_view otherLine = LineAt(other, k);
    if (winnerLine != otherLine) {
      AppendEvidence(winnerLine, otherLine, winnerPicked);
      AppendEvidence(otherLine, winnerLine, otherPicked);
    }
    i += winnerLine.size();
    k += otherLine.size();
  }
  decision.runnerUp = runnerUp;
  decision.evidence = SpacedUtf8(winnerPicked);
  decision.runnerUpEvidence = SpacedUtf8(otherPicked);
}

}  // namespace

bool DecodeByGuess(std::string_view bytes, EncodingDecision& decision, std::string& utf8) {
  const std::array<size_t, 128> counts = HighByteCounts(bytes);
  const std::string sample = SampleOf(bytes);
  const auto sampleNonAscii = static_cast<int64_t>(std::count_if(
      sample.begin(), sample.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; }));
  std::vector<Reading> readings;
  std::u32string characters;
  ClassTable classes;
  for (const TextEncoding encoding : candidates) {
    if (IsSingleByte(encoding) && !ReadsEveryByte(encoding, counts)) continue;
    Reading reading{encoding};
    if (ReadSample(sample, encoding, characters) && Score(characters, classes, reading)) {
      readings.push_back(reading);
    }
  }
  // uchardet knows the letters of each language, which the scores do not: its guess, and every
  // candidate that reads the sample as it does, earn half a point a non-ASCII byte.
  TextEncoding guess = TextEncoding::utf8;
  if (UchardetGuess(sample, guess)) {
    const auto guessed = std::find_if(readings.begin(), readings.end(),
                                      [guess](const Reading& r) { return r.encoding == guess; });
    if (guessed != readings.end()) {
      const uint64_t digest = guessed->digest;
      for (Reading& reading : readings) {
        if (reading.digest == digest) reading.score += sampleNonAscii / 2;
      }
    }
  }
  std::stable_sort(readings.begin(), readings.end(),
                   [](const Reading& a, const Reading& b) { return a.score > b.score; });
  decision.basis = EncodingBasis::guessed;
  decision.nonAsciiBytes = 0;
  for (const size_t count : counts) decision.nonAsciiBytes += count;
  utf8.reserve(utf8.size() + bytes.size() + 2 * decision.nonAsciiBytes);
  for (size_t chosen = 0; chosen < readings.size(); ++chosen) {
    const size_t before = utf8.size();
    size_t offset = 0;
    if (!AppendLegacyAsUtf8(bytes, readings[chosen].encoding, utf8, offset)) {
      utf8.resize(before);
      continue;
    }
    const Reading& winner = readings[chosen];
    decision.encoding = winner.encoding;
    const auto runnerUp =
        std::find_if(readings.begin() + static_cast<ptrdiff_t>(chosen) + 1, readings.end(),
                     [&winner](const Reading& r) { return r.digest != winner.digest; });
    if (runnerUp != readings.end()) {
      // Thin: few bytes, a win by uchardet's word alone, or a best reading that looks wrong.
      decision.thinEvidence = decision.nonAsciiBytes < fewNonAsciiBytes ||
                              winner.score - runnerUp->score <= sampleNonAscii / 2 ||
                              winner.score <= 0;
      if (decision.thinEvidence) FillEvidence(sample, runnerUp->encoding, decision);
    }
    return true;
  }
  return false;
}
