#pragma once
// The encodings subtitle files are written in, as one table: each with the name a user reads,
// the name to give --from for it and its Windows code page number.

#include <cstddef>
#include <cstdint>
#include <string_view>

#define KESTROVA_PREP_ENCODINGS(X)                                               \
  X(utf8, "UTF-8", "UTF-8", 65001)                                               \
  X(utf16LittleEndian, "UTF-16 little-endian", "UTF-16LE", 1200)                 \
  X(utf16BigEndian, "UTF-16 big-endian", "UTF-16BE", 1201)                       \
  X(utf32LittleEndian, "UTF-32 little-endian", "UTF-32LE", 12000)                \
  X(utf32BigEndian, "UTF-32 big-endian", "UTF-32BE", 12001)                      \
  X(windows1250, "WINDOWS-1250", "WINDOWS-1250", 1250) /* Central European */    \
  X(windows1251, "WINDOWS-1251", "WINDOWS-1251", 1251) /* Cyrillic */            \
  X(windows1252, "WINDOWS-1252", "WINDOWS-1252", 1252) /* Western European */    \
  X(windows1253, "WINDOWS-1253", "WINDOWS-1253", 1253) /* Greek */               \
  X(windows1254, "WINDOWS-1254", "WINDOWS-1254", 1254) /* Turkish */             \
  X(windows1255, "WINDOWS-1255", "WINDOWS-1255", 1255) /* Hebrew */              \
  X(windows1256, "WINDOWS-1256", "WINDOWS-1256", 1256) /* Arabic */              \
  X(windows1257, "WINDOWS-1257", "WINDOWS-1257", 1257) /* Baltic */              \
  X(windows1258, "WINDOWS-1258", "WINDOWS-1258", 1258) /* Vietnamese */          \
  X(koi8r, "KOI8-R", "KOI8-R", 20866)                                            \
  X(koi8u, "KOI8-U", "KOI8-U", 21866)                                            \
  X(gbk, "GBK", "GBK", 936)               /* Windows code page 936 */            \
  X(gb18030, "GB18030", "GB18030", 54936) /* GBK's superset, the national one */ \
  X(big5, "BIG5", "BIG5", 950)                                                   \
  X(shiftJis, "SHIFT_JIS", "SHIFT_JIS", 932)                                     \
  X(eucKr, "EUC-KR", "EUC-KR", 949)

enum class TextEncoding : uint8_t {
#define KESTROVA_PREP_ENCODING_ENUM(name, text, from, codePage) name,
  KESTROVA_PREP_ENCODINGS(KESTROVA_PREP_ENCODING_ENUM)
#undef KESTROVA_PREP_ENCODING_ENUM
};

// Every encoding, in order, for listing them.
inline constexpr TextEncoding textEncodings[] = {
#define KESTROVA_PREP_ENCODING_LIST(name, text, from, codePage) TextEncoding::name,
    KESTROVA_PREP_ENCODINGS(KESTROVA_PREP_ENCODING_LIST)
#undef KESTROVA_PREP_ENCODING_LIST
};

// The name a user reads: "UTF-8", "UTF-16 little-endian", "WINDOWS-1250", "GB18030", "SHIFT_JIS".
std::string_view EncodingName(TextEncoding encoding);

// The name to give --from for it: "UTF-8", "UTF-16LE", "WINDOWS-1250", "SHIFT_JIS".
std::string_view FromName(TextEncoding encoding);

// The Windows code page number of it (1250, 936, 65001 for UTF-8, 1200 for UTF-16LE ...).
uint16_t CodePageNumber(TextEncoding encoding);
