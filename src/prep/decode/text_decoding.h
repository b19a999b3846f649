#pragma once
// Bytes -> text: the one encoding a subtitle file is read in, decided once for the whole file,
// and the file as UTF-8. The decision and any failure are data; kestrova-prep words them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prep/decode/text_encoding.h"

// How the decision was made.
enum class EncodingBasis : uint8_t {
  byteOrderMark,  // the file starts with one
  validUtf8,      // the file is valid UTF-8 throughout (ASCII included)
  bytePattern,    // UTF-16 or UTF-32 without a mark, by where its NUL bytes are
  named,          // given with --from
  guessed,        // a legacy encoding, chosen by how its reading of the bytes looks
};

// NUL bytes in a file read in an 8-bit encoding: how many, and where the first stands (its
// line and column counting from 1, lines ended as the reader ends them).
struct NulBytes {
  size_t count = 0;
  size_t firstOffset = 0;
  uint64_t firstLine = 0;
  uint64_t firstColumn = 0;
};

struct EncodingDecision {
  TextEncoding encoding = TextEncoding::utf8;
  EncodingBasis basis = EncodingBasis::validUtf8;
  bool byteOrderMark = false;  // one was removed from the text
  size_t nonAsciiBytes = 0;    // bytes of 0x80 and above, the evidence of a guess
  NulBytes droppedNuls{};      // stray NUL bytes in what is text without them, removed

  // A guess on thin evidence (few non-ASCII bytes, or a runner-up that reads them differently
  // and scores close): the characters that decided it and the runner-up's reading of the same
  // bytes, a few each, as UTF-8 separated by spaces ("ř ě ů" against "ø ì ù").
  bool thinEvidence = false;
  std::string evidence;
  TextEncoding runnerUp = TextEncoding::utf8;  // meaningful when thinEvidence
  std::string runnerUpEvidence;
};

// The file as text. Not copyable: `text` may point into `storage`.
struct DecodedText {
  DecodedText() = default;
  DecodedText(const DecodedText&) = delete;
  DecodedText& operator=(const DecodedText&) = delete;

  // The whole file as UTF-8, any byte-order mark removed: a view of the input bytes when they
  // were UTF-8 already (so they must outlive it), else of `storage`.
  std::string_view text;
  std::string storage;
  EncodingDecision decision;
};

enum class DecodeFailureKind : uint8_t {
  unknownName,   // --from names no encoding kestrova-prep reads
  notText,       // NUL bytes that are no UTF-16/32 pattern, or mostly control bytes
  invalidBytes,  // the encoding given by --from or a byte-order mark cannot read a byte
};

struct DecodeFailure {
  DecodeFailureKind kind = DecodeFailureKind::notText;
  TextEncoding encoding = TextEncoding::utf8;  // invalidBytes: the one that cannot read them
  // invalidBytes: the offset in the file of the first such byte (for a multi-byte legacy
  // encoding, of the start of its line).
  size_t offset = 0;
  NulBytes nuls{};  // notText: the NUL bytes that are no UTF-16/32 pattern, if any
};

// The encoding `name` means, in any usual spelling ("CP1250", "windows-1250", "cp936", "GBK",
// "Shift_JIS", "KOI8-R", "UTF-16LE"; "UTF-16" for little-endian, "latin1" for WINDOWS-1252);
// false when none.
bool EncodingNamed(std::string_view name, TextEncoding& encoding);

// Decodes `bytes`, in the encoding `fromName` names or, when it is empty, in the one decided
// for the whole file: the byte-order mark; where there are NUL bytes, a UTF-16/32 pattern; valid
// UTF-8; else the legacy encoding whose reading looks most like text. NUL bytes that are no
// such pattern are dropped where the rest is text. The output holds no C1 control and no U+FFFD
// that the input did not have. False, with `failure` set, when the bytes are not text,
// `fromName` is unknown or its encoding cannot read them.
bool DecodeText(std::string_view bytes, std::string_view fromName, DecodedText& out,
                DecodeFailure& failure);
