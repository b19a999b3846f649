#pragma once
// What `kestrova-prep check` finds, as data: where, what kind, and the values the kind's sentence
// needs. One table gives each kind its severity, the list it is counted in and its sentence.

#include <cstdint>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Severity : uint8_t { refused, note, opens };

// The lists findings are said in: a list says its first `listed` findings and then how many more
// there are, with the first said carrying `first` after its sentence. The counts of what went
// unsaid come just before the closing findings.
#define KESTROVA_CHECK_LISTS(X)                                                 \
  X(refusedLines, 21, "; the reader stops here", "more line that would refuse", \
    "more lines that would refuse")                                             \
  X(rateHeaders, 5, "", "more frame-rate header", "more frame-rate headers")    \
  X(styleMarks, 5, "", "more style mark", "more style marks")                   \
  X(cutTexts, 5, "", "more cut text", "more cut texts")                         \
  X(cutLines, 5, "", "more cut display line", "more cut display lines")         \
  X(wideLines, 5, "", "more display line wider than the window",                \
    "more display lines wider than the window")                                 \
  X(order, 5, "", "more entry out of order or overlapping",                     \
    "more entries out of order or overlapping")                                 \
  X(wholeFile, std::numeric_limits<uint64_t>::max(), "", "", "")                \
  X(closing, std::numeric_limits<uint64_t>::max(), "", "", "")

// Each kind with its severity, its list and its sentence. In the sentences {n} is the finding's
// count, "[one|many]" the form for it, and {a}, {b} ... its values, which are quoted escaped.
#define KESTROVA_CHECK_FINDINGS(X)                                                              \
  X(emptyLine, refused, refusedLines,                                                           \
    "the line is empty; the reader refuses a file with an empty line")                          \
  X(byteOrderMark, refused, refusedLines,                                                       \
    "the file begins with a UTF-8 byte-order mark, which the reader takes as text before the "  \
    "first \"{\"")                                                                              \
  X(onlyBlanks, refused, refusedLines, "the line holds only blanks")                            \
  X(noStartGroup, refused, refusedLines, "the line must begin with \"{\", not \"{a}\"")         \
  X(startGroupNotClosed, refused, refusedLines, "the first \"{\" is never closed by a \"}\"")   \
  X(nothingAfterStart, refused, refusedLines,                                                   \
    "the line ends after the first group; the end frame \"{…}\" and the text must follow")      \
  X(emptyStartGroup, refused, refusedLines, "the first group \"{}\" holds no start frame")      \
  X(frameOutOfRange, refused, refusedLines,                                                     \
    "the {a} frame \"{b}\" is out of range: the reader takes frames from {c} to {d}")           \
  X(frameNotANumber, refused, refusedLines,                                                     \
    "the {a} frame \"{b}\" is not a whole number (decimal, or $hex, 0xhex, %binary, &octal, "   \
    "with nothing after it, not even a blank)")                                                 \
  X(noEndGroup, refused, refusedLines,                                                          \
    "the second group must follow the first directly, not \"{a}\"")                             \
  X(endGroupNotClosed, refused, refusedLines, "the second \"{\" is never closed by a \"}\"")    \
  X(emptyText, refused, refusedLines, "the entry has no text after its second group")           \
  X(emptyEndGroup, refused, refusedLines, "the second group \"{}\" holds no end frame")         \
  X(startAfterEnd, refused, refusedLines,                                                       \
    "the start frame \"{a}\" comes after the end frame \"{b}\"")                                \
  X(rateHeader, note, rateHeaders,                                                              \
    "a {1}{1} frame-rate header ({a} fps): the reader shows it as a subtitle at frame {b}; "    \
    "start the reader at {c} fps")                                                              \
  X(styleMark, note, styleMarks, "style mark \"{a}\" will show as text")                        \
  X(cutText, note, cutTexts, "the text is {a} bytes long; the reader keeps its first {b}")      \
  X(cutLine, note, cutLines,                                                                    \
    "display line {a} is {b} bytes long; the reader draws only its first {c}")                  \
  X(wideLine, note, wideLines,                                                                  \
    "display line {a} is {b} pixels wide in the subtitle face, wider than the {c}-pixel "       \
    "window")                                                                                   \
  X(waitsLate, note, order,                                                                     \
    "starts at frame {a}, while the entry at line {b} (frames {c} to {d}) is still on "         \
    "screen; the reader shows entries one after another, so this one appears late, at frame "   \
    "{d}")                                                                                      \
  X(waitsAndFlashes, note, order,                                                               \
    "starts at frame {a}, while the entry at line {b} (frames {c} to {d}) is still on "         \
    "screen; the reader shows entries one after another, so this one shows only for a single "  \
    "pass")                                                                                     \
  X(earlyLate, note, order,                                                                     \
    "starts at frame {a}, before the entry at line {b} (frames {c} to {d}) starts; the reader " \
    "shows entries one after another, so this one appears late, at frame {d}")                  \
  X(earlyAndFlashes, note, order,                                                               \
    "starts at frame {a}, before the entry at line {b} (frames {c} to {d}) starts; the reader " \
    "shows entries one after another, so this one shows only for a single pass")                \
  X(badName, refused, wholeFile, "the name: {a}")                                               \
  X(unusableRate, note, wholeFile,                                                              \
    "the frame rate \"{a}\" is not a whole number from {b} to {c}: the reader runs at {d}")     \
  X(cannotOpen, refused, wholeFile, "the file cannot be opened: {a}")                           \
  X(noFace, note, wholeFile,                                                                    \
    "the subtitle face ({a} or its stand-in) is not installed: line widths are not checked")    \
  X(otherFormat, refused, wholeFile,                                                            \
    "this is a {a} file, not the reader's \"{start}{end}text\" lines; kestrova-prep convert "   \
    "reads it")                                                                                 \
  X(notText, refused, wholeFile, "not a text file")                                             \
  X(notTextNul, refused, wholeFile,                                                             \
    "not a text file: it holds NUL bytes, the first here, at offset {a}")                       \
  X(nulBytes, note, wholeFile,                                                                  \
    "{n} NUL [byte|bytes], the first here, at offset {a}; kestrova-prep convert drops "         \
    "[it|them]")                                                                                \
  X(ctrlZ, note, wholeFile,                                                                     \
    "the line begins with Ctrl-Z (byte 26): the reader ignores it and everything after it, "    \
    "{n} [line|lines] in all")                                                                  \
  X(foreignBytes, note, wholeFile,                                                              \
    "{n} [line holds|lines hold] bytes that are not UTF-8; they look like {a}; under the "      \
    "current locale ({b}, code page {c}) the reader draws this text as \"{d}\"; kestrova-prep " \
    "convert re-encodes them to UTF-8")                                                         \
  X(foreignBytesUnguessed, note, wholeFile,                                                     \
    "{n} [line holds|lines hold] bytes that are not UTF-8; under the current locale ({b}, "     \
    "code page {c}) the reader draws this text as \"{d}\"; kestrova-prep convert re-encodes "   \
    "them to UTF-8")                                                                            \
  X(drift, note, wholeFile,                                                                     \
    "the frames were made at {a} fps and the reader runs them at {b}: after an hour they are "  \
    "{c}, at the last entry (frame {d}) {e}; kestrova-prep convert re-times them")              \
  X(neverRead, note, closing,                                                                   \
    "{n} [line|lines] from line {a} on [is|are] never read: the reader stops after {b} "        \
    "entries")                                                                                  \
  X(summaryOpens, opens, closing,                                                               \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps")                      \
  X(summaryOpensEmpty, opens, closing, "{n} [entry|entries]")                                   \
  X(summaryRefused, refused, closing,                                                           \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps; kestrova-prep "       \
    "convert writes a file that the reader opens")                                              \
  X(summaryRefusedEmpty, refused, closing,                                                      \
    "{n} [entry|entries]; kestrova-prep convert writes a file that the reader opens")           \
  X(summaryUnconvertible, refused, closing,                                                     \
    "{n} [entry|entries], frames {a} to {b}, running time {c} at {d} fps")                      \
  X(summaryUnconvertibleEmpty, refused, closing, "{n} [entry|entries]")

// Numbered in row order from refusedLines, 0, to closing, 8. That order shows in the output: the
// counts of unsaid findings are told list by list in this sequence, whatever order the findings
// came in. The line with such a count carries a single severity, so the kinds put in a list with a
// small limit must share one, as they do now. Kinds of mixed severity sit in wholeFile and
// closing, whose limit is the largest 64-bit number; nothing is held back there in practice, which
// is why their words for the rest can be empty.
enum class CheckList : uint8_t {
// Takes all five columns because each row passes them, but keeps the name alone; the limits and
// words matter only to the table in check_findings.cpp.
#define KESTROVA_CHECK_LIST_ENUM(name, listed, first, one, many) name,
  // Each row leaves a comma behind, the last one too, which an enum allows, so no row needs
  // special treatment.
  KESTROVA_CHECK_LISTS(KESTROVA_CHECK_LIST_ENUM)
#undef KESTROVA_CHECK_LIST_ENUM
};

// Numbered in row order, so emptyLine is 0, byteOrderMark 1 and onlyBlanks 2, and RowOf uses the
// number as an index without checking it. Rows can be moved or inserted freely as long as the
// numbers are not stored anywhere, because enum and table are expanded from the same rows. A kind
// stands for one fixed sentence with one fixed severity: where either has to differ, there are
// separate kinds, such as waitsLate and waitsAndFlashes for an entry that starts too early, or
// summaryOpens and summaryRefused for the outcome.
enum class CheckKind : uint8_t {
// The list column is dropped here, so the enum does not show which kinds are counted together;
// that is found in the rows alone.
#define KESTROVA_CHECK_KIND_ENUM(name, severity, list, sentence) name,
  KESTROVA_CHECK_FINDINGS(KESTROVA_CHECK_KIND_ENUM)
#undef KESTROVA_CHECK_KIND_ENUM
};

// Each row adds 1, so the sum follows the table by itself: three rows would give 0 +1 +1 +1, which
// is 3. The leading 0 keeps the expression valid even without rows. As the kinds are numbered from
// 0 without gaps, a loop below this bound meets each of them once.
inline constexpr size_t checkKinds = 0
#define KESTROVA_CHECK_KIND_COUNT(name, severity, list, sentence) +1
    KESTROVA_CHECK_FINDINGS(KESTROVA_CHECK_KIND_COUNT)
#undef KESTROVA_CHECK_KIND_COUNT
    ;

// One finding: its values in the order of the sentence's marks, at `line` and `column` (0 for
// the file as a whole), with `count` for the kinds that count something.
struct CheckFinding {
  // The one member without a default. A finding made with empty braces gets the number 0 here,
  // which is emptyLine, so name the kind each time.
  CheckKind kind;
  std::vector<std::string> values{};
  // This alone decides whether a position is printed. The list does not: a finding of wholeFile or
  // closing with a line above 0 is printed with its line and column like the others.
  uint64_t line = 0;
  int column = 0;
  // Belongs to this one finding, for instance the lines that ctrlZ says are ignored. It has no
  // part in the limits of the lists, which RenderFindings counts by the number of findings.
  uint64_t count = 0;
};

using CheckFindings = std::vector<CheckFinding>;

// Read from the kind's row, so two findings of one kind cannot differ in severity, and a caller
// can judge a finding without rendering it.
Severity SeverityOf(CheckKind kind);

// The kind's sentence with the finding's count and values put in, the values escaped.
std::string Sentence(const CheckFinding& finding);

// The findings in order, compiler style ("NAME:LINE:COLUMN: severity: sentence"), each list cut
// to its first findings and the count of the rest.
void RenderFindings(std::string_view name, std::span<const CheckFinding> findings,
                    std::ostream& out);
