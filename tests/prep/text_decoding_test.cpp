#include "prep/decode/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace {

// True when `utf8` holds a C1 control or U+FFFD.
bool HoldsC1OrReplacement(std::string_view utf8) {
  // The bound adds to i instead of subtracting from the size, which would wrap around for an empty
  // text.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    // U+0080 to U+009F are written \xC2\x80 to \xC2\x9F in UTF-8; from \xC2\xA0 on come ordinary
    // characters such as ©. Without the cast a signed char would make \xA9 negative, and © would
    // count as a control.
    if (utf8[i] == '\xC2' && static_cast<uint8_t>(utf8[i + 1]) <= 0x9F) return true;
  }
  return utf8.find("\xEF\xBF\xBD") != std::string_view::npos;
}

struct GuessCase {
  const char* name;
  // A hex escape takes in every hex digit that follows, so the literals are split where the next
  // letter is one: "id\xE9" "e" gives two characters, where "\xE9e" would be a single escape too
  // large for a char.
  std::string bytes;
  TextEncoding encoding;
  std::string text;
};

// Subtitle lines in the legacy encodings, each decided from its bytes alone. The Vietnamese
// tones are combining marks, as that page writes them.
const GuessCase guessCases[] = {
    {"English cp1252 with only curly quotes",
     "1\r\n00:00:01,000 --> 00:00:02,000\r\nYou\x92re late. I don\x92t "
     "care.\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nIt\x92s fine, isn\x92t it?\r\n",
     TextEncoding::windows1252,
     "1\r\n00:00:01,000 --> 00:00:02,000\r\nYou’re late. I don’t care.\r\n\r\n2\r\n00:00:03,000 "
     "--> 00:00:04,000\r\nIt’s fine, isn’t it?\r\n"},
    {"cp1252 whose only accent is e acute",
     "{1}{25}Un caf\xE9, une id\xE9"
     "e.\n{30}{50}Le caf\xE9.\n",
     TextEncoding::windows1252, "{1}{25}Un café, une idée.\n{30}{50}Le café.\n"},
    {"the Czech sentence in cp1250",
     "{1}{25}P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
     "belsk\xE9 \xF3"
     "dy.\n",
     TextEncoding::windows1250, "{1}{25}Příliš žluťoučký kůň úpěl ďábelské ódy.\n"},
    {"GBK lines, one of them valid UTF-8",
     "{1}{25}\xCE\xD2\xC3\xC7\xC3\xF7\xCC\xEC\xBC\xFB\xC3\xE6\xB0\xC9\xA1\xA3\n{30}{50}\xD2\xAE\n{"
     "60}{80}"
     "\xD5\xE2\xB2\xBF\xB5\xE7\xD3\xB0\xB5\xC4\xD7\xD6\xC4\xBB\xB7\xAD\xD2\xEB\xB5\xC3\xBA\xDC\xBA"
     "\xC3\xA1\xA3\n",
     TextEncoding::gbk,
     "{1}{25}我们明天见面吧。\n{30}{50}耶\n{60}{80}这部电影的字幕翻译得很好。\n"},
    {"russian1251 in cp1251",
     "{1}{25}\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
     "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 "
     "\xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE.\n",
     TextEncoding::windows1251,
     "{1}{25}Съешь же ещё этих мягких французских булок, да выпей чаю.\n"},
    {"russiankoi8 in koi8_r",
     "{1}{25}\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xC5\xDD\xA3 \xDC\xD4\xC9\xC8 \xCD\xD1\xC7\xCB\xC9\xC8 "
     "\xC6\xD2\xC1\xCE\xC3\xD5\xDA\xD3\xCB\xC9\xC8 \xC2\xD5\xCC\xCF\xCB, \xC4\xC1 "
     "\xD7\xD9\xD0\xC5\xCA \xDE\xC1\xC0.\n",
     TextEncoding::koi8r, "{1}{25}Съешь же ещё этих мягких французских булок, да выпей чаю.\n"},
    {"ukrainiankoi8u in koi8_u",
     "{1}{25}\xFE\xD5\xA4\xDB \xA7\xC8, \xC4\xCF\xC3\xC0, \xC7\xC1? \xEB\xD5\xCD\xC5\xC4\xCE\xC1 "
     "\xD6 \xD4\xC9, \xD0\xD2\xCF\xDD\xC1\xCA\xD3\xD1 \xC2\xC5\xDA \xAD\xCF\xCC\xD8\xC6\xA6\xD7!\n",
     TextEncoding::koi8u, "{1}{25}Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!\n"},
    {"greek in cp1253",
     "{1}{25}\xCE\xE5\xF3\xEA\xE5\xF0\xDC\xE6\xF9 \xF4\xE7\xED "
     "\xF8\xF5\xF7\xEF\xF6\xE8\xFC\xF1\xE1 \xE2\xE4\xE5\xEB\xF5\xE3\xEC\xDF\xE1.\n",
     TextEncoding::windows1253, "{1}{25}Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.\n"},
    {"hebrew in cp1255",
     "{1}{25}\xE3\xE2 \xF1\xF7\xF8\xEF \xF9\xE8 \xE1\xE9\xED \xEE\xE0\xE5\xEB\xE6\xE1 "
     "\xE5\xEC\xF4\xFA\xF2 \xEE\xF6\xE0 \xE7\xE1\xF8\xE4.\n",
     TextEncoding::windows1255, "{1}{25}דג סקרן שט בים מאוכזב ולפתע מצא חברה.\n"},
    {"arabic in cp1256",
     "{1}{25}\xE4\xD5 \xCD\xDF\xED\xE3 \xE1\xE5 \xD3\xD1 \xDE\xC7\xD8\xDA \xE6\xD0\xE6 "
     "\xD4\xC3\xE4 \xDA\xD9\xED\xE3.\n",
     TextEncoding::windows1256, "{1}{25}نص حكيم له سر قاطع وذو شأن عظيم.\n"},
    {"turkish in cp1254",
     "{1}{25}Pijamal\xFD hasta ya\xF0\xFDz \xFEof\xF6re \xE7"
     "abucak g\xFCvendi.\n",
     TextEncoding::windows1254, "{1}{25}Pijamalı hasta yağız şoföre çabucak güvendi.\n"},
    {"lithuanian in cp1257",
     "{1}{25}\xC1linkdama fechtuotojo \xF0paga sublyk\xE8iojusi pragr\xE6\xFE\xEB apval\xF8 "
     "arb\xFBz\xE0.\n",
     TextEncoding::windows1257,
     "{1}{25}Įlinkdama fechtuotojo špaga sublykčiojusi pragręžė apvalų arbūzą.\n"},
    {"vietnamese in cp1258",
     "{1}{25}T\xF4i co\xEC th\xEA\xD2 \xE3n thu\xD2y tinh ma\xCC kh\xF4ng ha\xF2i gi\xCC.\n",
     TextEncoding::windows1258, "{1}{25}Tôi có thể ăn thủy tinh mà không hại gì.\n"},
    {"japanese in cp932",
     "{1}{25}\x82\xA2\x82\xEB\x82\xCD\x82\xC9\x82\xD9\x82\xD6\x82\xC6\x81"
     "A\x82\xBF\x82\xE8\x82\xCA\x82\xE9\x82\xF0\x81"
     "B\n{30}{50}\x93\xFA\x96{\x8C\xEA\x82\xCC\x8E\x9A\x96\x8B\x82\xC5\x82\xB7\x81"
     "B\n",
     TextEncoding::shiftJis, "{1}{25}いろはにほへと、ちりぬるを。\n{30}{50}日本語の字幕です。\n"},
    {"big5 in big5",
     "{1}{25}\xB3o\xB3\xA1\xB9q\xBCv\xAA\xBA\xA6r\xB9\xF5\xC2\xBD\xC4\xB6\xB1o\xAB\xDC\xA6n\xA1"
     "C\n{30}{50}\xA7\xDA\xAD\xCC\xA9\xFA\xA4\xD1\xA6\xAD\xA4W\xA6"
     "b\xA4\xF5\xA8\xAE\xAF\xB8\xA8\xA3\xAD\xB1\xA7"
     "a\xA1"
     "C\n",
     TextEncoding::big5,
     "{1}{25}這部電影的字幕翻譯得很好。\n{30}{50}我們明天早上在火車站見面吧。\n"},
    {"korean in cp949",
     "{1}{25}\xB4\xD9\xB6\xF7\xC1\xE3 \xC7\xE5 \xC3\xC2\xB9\xD9\xC4\xFB\xBF\xA1 "
     "\xC5\xB8\xB0\xED\xC6\xC4.\n{30}{50}\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4, "
     "\xB8\xB8\xB3\xAA\xBC\xAD \xB9\xDD\xB0\xA9\xBD\xC0\xB4\xCF\xB4\xD9.\n",
     TextEncoding::eucKr,
     "{1}{25}다람쥐 헌 쳇바퀴에 타고파.\n{30}{50}안녕하세요, 만나서 반갑습니다.\n"},
    {"polish in cp1250", "{1}{25}Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1.\n",
     TextEncoding::windows1250, "{1}{25}Zażółć gęślą jaźń.\n"},
    {"german in cp1252",
     "{1}{25}Falsches \xDC"
     "ben von Xylophonmusik qu\xE4lt jeden gr\xF6\xDF"
     "eren Zwerg.\n",
     TextEncoding::windows1252,
     "{1}{25}Falsches Üben von Xylophonmusik quält jeden größeren Zwerg.\n"},
    {"french in cp1252",
     "{1}{25}Voil\xE0 o\xF9 se trouve le caf\xE9 de la gare.\n{30}{50}\xC7"
     "a d\xE9\xE7oit, mais l'\xE9t\xE9 reviendra bient\xF4t.\n",
     TextEncoding::windows1252,
     "{1}{25}Voilà où se trouve le café de la gare.\n{30}{50}Ça déçoit, mais l'été reviendra "
     "bientôt.\n"},
    {"czech no t caron in cp1250",
     "{1}{25}\xD8"
     "ekl jsem, \x9E"
     "e p\xF8ijdu z\xEDtra ve\xE8"
     "er.\n",
     TextEncoding::windows1250, "{1}{25}Řekl jsem, že přijdu zítra večer.\n"},
    {"spanish in cp1252",
     "{1}{25}\xBF"
     "D\xF3nde est\xE1 el ni\xF1o? \xA1"
     "Aqu\xED!\n",
     TextEncoding::windows1252, "{1}{25}¿Dónde está el niño? ¡Aquí!\n"},
    {"hungarian in cp1250", "{1}{25}\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p.\n",
     TextEncoding::windows1250, "{1}{25}Árvíztűrő tükörfúrógép.\n"},
    {"romanian in cp1250",
     "{1}{25}Fumeg\xE2nd hipnotic sa\xBAiul azv\xE2rle mreje \xEEn b\xE3l\xFEi.\n",
     TextEncoding::windows1250, "{1}{25}Fumegând hipnotic saşiul azvârle mreje în bălţi.\n"},
};

class LegacyText : public testing::TestWithParam<GuessCase> {};

// The basis must be `guessed`: a row whose bytes happened to be valid UTF-8 as a whole would show
// up here. The GBK row comes near to it, as its middle line \xD2\xAE is valid UTF-8 alone and only
// the other lines settle the matter.
TEST_P(LegacyText, IsReadWholeInTheEncodingItWasWrittenIn) {
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(DecodeText(GetParam().bytes, "", decoded, failure));
  // Compared by name, so that a failing row can show which encoding was taken for which.
  EXPECT_EQ(EncodingName(decoded.decision.encoding), EncodingName(GetParam().encoding));
  EXPECT_EQ(decoded.decision.basis, EncodingBasis::guessed);
  EXPECT_EQ(decoded.text, GetParam().text);
  // Looks at the row as well as the result: an expected text that held such a character itself
  // would pass the comparison above.
  EXPECT_FALSE(HoldsC1OrReplacement(decoded.text));
}

// gtest takes only letters, digits and underscores in these names, while the rows have spaces, so
// RowName() supplies the test's name. Names must stay distinct after that, as gtest stops at a
// duplicate.
INSTANTIATE_TEST_SUITE_P(, LegacyText, testing::ValuesIn(guessCases), RowName());

// Gives an empty string when `times` is zero or less.
std::string Repeated(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(ThinEvidence, NamesTheLettersThatDecidedAndTheRunnerUpsReadingOfThem) {
  // Czech without ť reads as Latin letters in WINDOWS-1252 too: ř as ø, č as è.
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(
      DecodeText("\xD8"
                 "ekl jsem, \x9E"
                 "e p\xF8ijdu z\xEDtra ve\xE8"
                 "er.\n",
                 "", decoded, failure));
  EXPECT_EQ(decoded.decision.encoding, TextEncoding::windows1250);
  EXPECT_TRUE(decoded.decision.thinEvidence);
  // The evidence lists only letters the two pages read differently, in the order of the text:
  // \xD8, \xF8 and \xE8. The ž (\x9E) and í (\xED) are missing because both pages have them at the
  // same bytes.
  EXPECT_EQ(decoded.decision.evidence, "Ř ř č");
  EXPECT_EQ(decoded.decision.runnerUp, TextEncoding::windows1252);
  // The same three bytes as WINDOWS-1252 reads them, letter for letter against the evidence above.
  EXPECT_EQ(decoded.decision.runnerUpEvidence, "Ø ø è");
}

TEST(ThinEvidence, IsNotClaimedWhereManyBytesReadAsTextInOneEncodingOnly) {
  DecodedText decoded;
  DecodeFailure failure;
  // Unlike the sentence in the test before, this one has ť, the byte \x9D, which WINDOWS-1252
  // leaves undefined, so that page cannot read the text whole.
  const std::string czech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl.\n";
  ASSERT_TRUE(DecodeText(Repeated(czech, 4), "", decoded, failure));
  EXPECT_EQ(decoded.decision.encoding, TextEncoding::windows1250);
  EXPECT_FALSE(decoded.decision.thinEvidence);
  // Each copy of the sentence has 11 bytes above 0x7F, so four copies give 44. The count takes in
  // repeats, not just distinct letters.
  EXPECT_EQ(decoded.decision.nonAsciiBytes, 4u * 11);
}

TEST(LongLegacyText, IsReadInAPageThatReadsEveryByteOfItBeyondTheSample) {
  // Far more French lines than the sample holds, then a byte that WINDOWS-1252 leaves undefined
  // (it would become a C1 control). WINDOWS-1256 has both é and, at 0x81, the letter پ.
  DecodedText decoded;
  DecodeFailure failure;
  // The 30000 lines of 14 bytes put \x81 at offset 420000. A page chosen from the beginning alone
  // could be WINDOWS-1252, which suits the French but not this last byte.
  ASSERT_TRUE(DecodeText(Repeated("Caf\xE9 au lait.\n", 30000) + "\x81\n", "", decoded, failure));
  EXPECT_EQ(decoded.decision.encoding, TextEncoding::windows1256);
  // The end shows both sides of the choice: the last é still reads as é, and \x81 has become a
  // letter rather than a control.
  EXPECT_TRUE(decoded.text.ends_with("Café au lait.\nپ\n"));
}

struct UnicodeCase {
  const char* name;
  // Rows with NUL bytes pass a length to the constructor, since without it the string would end at
  // the first NUL. The length must be changed along with the bytes.
  std::string bytes;
  TextEncoding encoding;
  EncodingBasis basis;
  std::string text;
};

// The UTF-32LE mark \xFF\xFE\0\0 begins with the UTF-16LE mark, so the longer one has to be tried
// first, or "A" would be read as UTF-16 with NULs in it. In the two UTF-16 rows with a mark, ā is
// U+0101, the same in either byte order, so the braces around it show whether the order was right.
// The surrogates D834 DD1E join as 0x10000 + 0x34 * 0x400 + 0x11E = 0x1D11E, which is 𝄞.
const UnicodeCase unicodeCases[] = {
    {"ASCII", "{1}{25}Hello\n", TextEncoding::utf8, EncodingBasis::validUtf8, "{1}{25}Hello\n"},
    {"UTF-8", "{1}{25}\xC5\xA0koda\n", TextEncoding::utf8, EncodingBasis::validUtf8,
     "{1}{25}Škoda\n"},
    {"UTF-8 with a mark", "\xEF\xBB\xBF{1}{2}\xC3\xA9", TextEncoding::utf8,
     EncodingBasis::byteOrderMark, "{1}{2}é"},
    {"UTF-16LE with a mark", std::string("\xFF\xFE{\0\x01\x01}\0", 8),
     TextEncoding::utf16LittleEndian, EncodingBasis::byteOrderMark, "{ā}"},
    {"UTF-16BE with a mark", std::string("\xFE\xFF\0{\x01\x01\0}", 8), TextEncoding::utf16BigEndian,
     EncodingBasis::byteOrderMark, "{ā}"},
    {"UTF-32LE with a mark",
     std::string("\xFF\xFE\0\0"
                 "A\0\0\0",
                 8),
     TextEncoding::utf32LittleEndian, EncodingBasis::byteOrderMark, "A"},
    {"UTF-32BE with a mark", std::string("\0\0\xFE\xFF\0\x01\xD1\x1E", 8),
     TextEncoding::utf32BigEndian, EncodingBasis::byteOrderMark, "𝄞"},
    {"UTF-16LE by its NUL bytes", std::string("1\0\n\0\x61\x01\n\0", 8),
     TextEncoding::utf16LittleEndian, EncodingBasis::bytePattern, "1\nš\n"},
    {"UTF-16BE by its NUL bytes",
     std::string("\0"
                 "1\0\n\x4E\x2D\0\n",
                 8),
     TextEncoding::utf16BigEndian, EncodingBasis::bytePattern, "1\n中\n"},
    {"UTF-16 surrogates", std::string("\0a\xD8\x34\xDD\x1E", 6), TextEncoding::utf16BigEndian,
     EncodingBasis::bytePattern, "a𝄞"},
    {"UTF-32LE by its NUL bytes", std::string("1\0\0\0\n\0\0\0", 8),
     TextEncoding::utf32LittleEndian, EncodingBasis::bytePattern, "1\n"},
    {"C1 controls written as UTF-8 are the file's own", "a\xC2\x9A", TextEncoding::utf8,
     EncodingBasis::validUtf8, "a\xC2\x9A"},
};

class UnicodeText : public testing::TestWithParam<UnicodeCase> {};

TEST_P(UnicodeText, IsKnownByItsMarkItsValidityOrItsNulBytes) {
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(DecodeText(GetParam().bytes, "", decoded, failure));
  EXPECT_EQ(EncodingName(decoded.decision.encoding), EncodingName(GetParam().encoding));
  EXPECT_EQ(decoded.decision.basis, GetParam().basis);
  // The flag and the basis must agree in both directions: set in the rows with a mark, clear in
  // the others.
  EXPECT_EQ(decoded.decision.byteOrderMark, GetParam().basis == EncodingBasis::byteOrderMark);
  // The expected texts leave out the mark, so it must not come through as U+FEFF at the start.
  EXPECT_EQ(decoded.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, UnicodeText, testing::ValuesIn(unicodeCases), RowName());

TEST(Utf8Text, IsAViewOfTheInputNotACopy) {
  const std::string bytes = "\xEF\xBB\xBF{1}{2}\xC3\xA9";
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(DecodeText(bytes, "", decoded, failure));
  // The same address, 3 bytes in to pass the mark, proves that the text points into `bytes`.
  // Whoever decodes UTF-8 must therefore keep the input alive for as long as the text is used.
  EXPECT_EQ(decoded.text.data(), bytes.data() + 3);
  // No converted copy was made, which spares a large UTF-8 file a second buffer.
  EXPECT_TRUE(decoded.storage.empty());
}

struct NamedCase {
  const char* name;
  std::string bytes;
  // The encoding's name as a user may write it: case does not matter, and the rows have both
  // hyphens and underscores.
  const char* from;
  TextEncoding encoding;
  std::string text;
};

// A name wins over what the bytes suggest. \xD8 is Ø or Ř by the page named, and \xEF\xBB\xBF
// under CP1250 is the three letters ď»ż, not a mark. \xD2\xAE would also pass as UTF-8, for
// U+04AE, yet cp936 makes it 耶. UTF-16 named without a byte order and without a mark is read as
// little endian. Under ISO-8859-1, \x93 and \x94 would be controls; they become curly quotes
// because the name stands for WINDOWS-1252.
const NamedCase namedCases[] = {
    {"a page the guess would not take",
     "\xD8"
     "ekl",
     "CP1252", TextEncoding::windows1252, "Øekl"},
    {"lower case and a hyphen",
     "\xD8"
     "ekl",
     "windows-1250", TextEncoding::windows1250, "Řekl"},
    {"a mark of another encoding is text", "\xEF\xBB\xBFx", "CP1250", TextEncoding::windows1250,
     "ď»żx"},
    {"UTF-16 without a mark", std::string("a\0", 2), "UTF-16", TextEncoding::utf16LittleEndian,
     "a"},
    {"the named encoding's own mark is removed", std::string("\xFE\xFF\0a", 4), "utf_16be",
     TextEncoding::utf16BigEndian, "a"},
    {"GBK by its code page", "\xD2\xAE", "cp936", TextEncoding::gbk, "耶"},
    {"Shift_JIS", "\x82\xA0", "Shift_JIS", TextEncoding::shiftJis, "あ"},
    {"KOI8-R", "\xF2\xD5\xD3\xD8", "KOI8-R", TextEncoding::koi8r, "Русь"},
    {"Latin-1 as its Windows extension",
     "\x93"
     "a\x94",
     "ISO-8859-1", TextEncoding::windows1252, "“a”"},
};

class NamedEncoding : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedEncoding, DecidesForTheWholeFile) {
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(DecodeText(GetParam().bytes, GetParam().from, decoded, failure));
  EXPECT_EQ(decoded.decision.encoding, GetParam().encoding);
  // Holds for the row that begins with its own UTF-16 mark too: the mark is removed, but the name
  // remains the reason given.
  EXPECT_EQ(decoded.decision.basis, EncodingBasis::named);
  EXPECT_EQ(decoded.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, NamedEncoding, testing::ValuesIn(namedCases), RowName());

class EncodingNames : public testing::TestWithParam<TextEncoding> {};

// Takes each encoding through two names and back: the one FromName gives, and "CP" with its code
// page number. An encoding added to textEncodings therefore needs a name that EncodingNamed knows
// and a number no other encoding has; GBK and GB18030, for instance, cannot share one.
TEST_P(EncodingNames, GiveBackTheEncodingTheyName) {
  TextEncoding named = TextEncoding::utf8;
  // The return value is asserted first because `named` starts as utf8: for that encoding the
  // comparison below would hold even if nothing had been found.
  ASSERT_TRUE(EncodingNamed(FromName(GetParam()), named)) << FromName(GetParam());
  EXPECT_EQ(named, GetParam());
  const std::string codePage = "CP" + std::to_string(CodePageNumber(GetParam()));
  ASSERT_TRUE(EncodingNamed(codePage, named)) << codePage;
  EXPECT_EQ(named, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, EncodingNames, testing::ValuesIn(textEncodings),
                         [](const testing::TestParamInfo<TextEncoding>& info) {
                           // The encodings' names have hyphens, which gtest does not take in a
                           // test name, so TestName converts them.
                           return TestName(std::string(FromName(info.param)));
                         });

TEST(UnknownEncodingNames, AreNotGuessedAt) {
  TextEncoding named = TextEncoding::utf8;
  // Near misses must fail, not fall to a neighbour: ISO-8859-2 is not taken for WINDOWS-1250,
  // though ISO-8859-1 is accepted for WINDOWS-1252. The others are a number just below the known
  // pages, one far too large, a prefix with no number, a known name with bytes after it, and one
  // of excessive length.
  for (const char* name : {"", "ISO-8859-2", "UTF-7", "CP1249", "CP99999999", "WINDOWS-",
                           "GBK\xC3\xA9", "K O I 8 R but longer than any name"}) {
    EXPECT_FALSE(EncodingNamed(name, named)) << name;
  }
}

struct FailureCase {
  const char* name;
  std::string bytes;
  const char* from;
  DecodeFailureKind kind;
  // Compared for invalidBytes only, as is the offset; the other kinds carry utf8 and 0 to fill the
  // row.
  TextEncoding encoding;
  // Counted in bytes from the start of the input, with any mark included.
  size_t offset;
};

const FailureCase failureCases[] = {
    {"an unknown name", "abc", "NO-SUCH-PAGE", DecodeFailureKind::unknownName, TextEncoding::utf8,
     0},
    {"NUL bytes in no pattern",
     std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0\x1f\x15\xc4\x89",
                 33),
     "", DecodeFailureKind::notText, TextEncoding::utf8, 8},
    {"mostly control bytes",
     "\x01\x02\x03\x04\x05\x06\x07"
     "abc",
     "", DecodeFailureKind::notText, TextEncoding::utf8, 0},
    {"invalid UTF-8 after a UTF-8 mark",
     "\xEF\xBB\xBF"
     "ab\xE9",
     "", DecodeFailureKind::invalidBytes, TextEncoding::utf8, 5},
    {"a byte the named page leaves undefined", "caf\x81", "CP1252", DecodeFailureKind::invalidBytes,
     TextEncoding::windows1252, 3},
    {"a lone surrogate after a UTF-16 mark",
     std::string("\xFF\xFE"
                 "a\0\x00\xD8"
                 "b\0",
                 8),
     "", DecodeFailureKind::invalidBytes, TextEncoding::utf16LittleEndian, 4},
    {"an odd byte at the end of UTF-16", std::string("\xFE\xFF\0a\0", 5), "",
     DecodeFailureKind::invalidBytes, TextEncoding::utf16BigEndian, 4},
    {"a multi-byte character cut off, by its line", "ok\n\xD6\xD0\xD6\n", "GBK",
     DecodeFailureKind::invalidBytes, TextEncoding::gbk, 3},
};

using namespace std::string_literals;

struct StrayNulCase {
  const char* name;
  std::string bytes;
  const char* from;
  std::string_view text;
  NulBytes nuls;
};

const StrayNulCase strayNulCases[] = {
    {"one in UTF-8 text", "{1}{2}wo\0rld\n"s, "", "{1}{2}world\n", {1, 8, 1, 9}},
    {"several",
     "one\0 two\0\0 three four five six\n"s,
     "",
     "one two three four five six\n",
     {3, 3, 1, 4}},
    {"after CR LF lines", "a\r\nb\r\nc\0\n"s, "", "a\r\nb\r\nc\n", {1, 7, 3, 2}},
    {"after lone CRs",
     "first\rsecond\r\0third line\n"s,
     "",
     "first\rsecond\rthird line\n",
     {1, 13, 3, 1}},
    {"after a UTF-8 byte-order mark",
     std::string("\xEF\xBB\xBF"
                 "ab\0c",
                 7),
     "",
     "abc",
     {1, 5, 1, 6}},
    {"in a named 8-bit encoding", "caf\xe9\0"s, "CP1252", "caf\xc3\xa9", {1, 4, 1, 5}},
};

class StrayNuls : public testing::TestWithParam<StrayNulCase> {};

TEST_P(StrayNuls, AreDroppedFromWhatIsTextWithoutThem) {
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_TRUE(DecodeText(GetParam().bytes, GetParam().from, decoded, failure));
  EXPECT_EQ(decoded.text, GetParam().text);
  const NulBytes& dropped = decoded.decision.droppedNuls;
  EXPECT_EQ(dropped.count, GetParam().nuls.count);
  EXPECT_EQ(dropped.firstOffset, GetParam().nuls.firstOffset);
  EXPECT_EQ(dropped.firstLine, GetParam().nuls.firstLine);
  EXPECT_EQ(dropped.firstColumn, GetParam().nuls.firstColumn);
}

INSTANTIATE_TEST_SUITE_P(Inputs, StrayNuls, testing::ValuesIn(strayNulCases), RowName());

class UnreadableInput : public testing::TestWithParam<FailureCase> {};

TEST_P(UnreadableInput, IsRefusedWithTheReason) {
  DecodedText decoded;
  DecodeFailure failure;
  ASSERT_FALSE(DecodeText(GetParam().bytes, GetParam().from, decoded, failure));
  EXPECT_EQ(failure.kind, GetParam().kind);
  if (GetParam().kind == DecodeFailureKind::notText) {
    EXPECT_EQ(failure.nuls.count > 0, GetParam().bytes.find('\0') != std::string::npos);
    EXPECT_EQ(failure.nuls.firstOffset, GetParam().offset);
  }
  if (GetParam().kind == DecodeFailureKind::invalidBytes) {
    EXPECT_EQ(failure.encoding, GetParam().encoding);
    EXPECT_EQ(failure.offset, GetParam().offset);
  }
}

INSTANTIATE_TEST_SUITE_P(, UnreadableInput, testing::ValuesIn(failureCases), RowName());

}  // namespace
