#include "prep_fixtures.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/common/utf8.h"
#include "platform/process.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"

namespace prep_test {

namespace {

void AppendUnit(std::string& bytes, uint16_t unit, bool littleEndian) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  bytes += littleEndian ? low : high;
  bytes += littleEndian ? high : low;
}

std::string Utf16(std::string_view utf8, bool littleEndian) {
  // A character takes at least one byte in UTF-8, so the byte count is room enough; the count
  // DecodeUtf8 returns then cuts off the rest.
  std::vector<char32_t> characters(utf8.size());
  characters.resize(static_cast<size_t>(DecodeUtf8(utf8, characters.data(), characters.size())));
  std::string bytes;
  // The mark goes through the same byte order as the text, giving FF FE or FE FF, which is how a
  // reader tells the two apart.
  AppendUnit(bytes, 0xFEFF, littleEndian);
  for (char32_t c : characters) {
    if (c < 0x10000) {
      AppendUnit(bytes, static_cast<uint16_t>(c), littleEndian);
      continue;
    }
    // Characters above U+FFFF need a surrogate pair. For U+1F600 the remainder is F600, whose
    // upper ten bits give D83D and lower ten DE00.
    AppendUnit(bytes, static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)), littleEndian);
    AppendUnit(bytes, static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), littleEndian);
  }
  return bytes;
}

std::string WithLineEnds(std::string_view text, const Variant& variant) {
  std::string lines;
  for (char c : text) {
    if (c == '\n') {
      lines += variant.lineEnd;
    } else {
      lines += c;
    }
  }
  // Removes one line end as a whole, so that "\r\n" does not leave its "\r" behind.
  if (!variant.finalNewline && lines.ends_with(variant.lineEnd))
    lines.resize(lines.size() - variant.lineEnd.size());
  return lines;
}

}  // namespace

std::vector<Variant> AllVariants() {
  return {
      {"Utf8Lf", Encoding::utf8, "\n", true},
      {"Utf8CrLf", Encoding::utf8, "\r\n", true},
      {"Utf8Cr", Encoding::utf8, "\r", true},
      {"Utf8NoFinalNewline", Encoding::utf8, "\n", false},
      {"Utf8MarkCrLf", Encoding::utf8WithMark, "\r\n", true},
      {"Utf8MarkLfNoFinalNewline", Encoding::utf8WithMark, "\n", false},
      {"Utf16LeCrLf", Encoding::utf16LittleEndian, "\r\n", true},
      {"Utf16LeLf", Encoding::utf16LittleEndian, "\n", false},
      {"Utf16BeCrLf", Encoding::utf16BigEndian, "\r\n", true},
      {"Utf16BeCr", Encoding::utf16BigEndian, "\r", true},
  };
}

std::string Encoded(std::string_view text, const Variant& variant) {
  const std::string lines = WithLineEnds(text, variant);
  switch (variant.encoding) {
    case Encoding::utf8:
      return lines;
    case Encoding::utf8WithMark:
      return "\xEF\xBB\xBF" + lines;
    case Encoding::utf16LittleEndian:
      return Utf16(lines, true);
    case Encoding::utf16BigEndian:
      return Utf16(lines, false);
  }
  return lines;
}

namespace {

// A folder for this test process alone, removed when it ends: test runs of other builds at the
// same time give their tests the same names.
const std::filesystem::path& ScratchRoot() {
  struct Root {
    std::filesystem::path path;
    ~Root() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Root root{std::filesystem::temp_directory_path() /
                         ("kestrova-prep-tests-" + std::to_string(std::random_device{}()))};
  return root.path;
}

}  // namespace

std::filesystem::path FreshFolder(std::string_view name) {
  const std::filesystem::path folder = ScratchRoot() / std::string(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // The stream is a temporary and closes at the end of this statement, so the bytes can be read
  // back right after the call.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool HoldsDriversHiddenFile(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return name.starts_with(".fuse_hidden"); });
}

}  // namespace

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names = NamesIn(folder);
  for (int attempt = 0; attempt < 50 && HoldsDriversHiddenFile(names); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    names = NamesIn(folder);
  }
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Loaded LoadAsReader(const std::filesystem::path& path) {
  std::string name = path.string();
  char program[] = "kestrova";
  // The arguments point into local variables, so they hold only until this function returns.
  char* argv[] = {program, name.data(), nullptr};
  KeepCommandLine(2, argv);
  // Emptied before loading, so that entries of the previous file cannot pass for those of this
  // one.
  subtitleTable = SubtitleTable{};
  Loaded loaded{LoadSubtitles() == LoadOutcome::loaded, {}};
  // A file that did not load gives no entries, whatever the table may hold by then.
  for (uint16_t i = 0; loaded.opens && i < subtitleTable.entryCount; ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    loaded.entries.push_back("{" + std::to_string(entry.startFrame) + "}{" +
                             std::to_string(entry.endFrame) + "}" + std::string(EntryText(entry)));
  }
  return loaded;
}

}  // namespace prep_test
