#pragma once
// Subtitle files as people have them: one text written in UTF-8 with LF, turned into the
// encodings and line ends they come in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace prep_test {

enum class Encoding { utf8, utf8WithMark, utf16LittleEndian, utf16BigEndian };

struct Variant {
  const char* name;
  Encoding encoding;
  std::string_view lineEnd;
  bool finalNewline;
};

// Every encoding with LF, CR LF and lone CR line ends, and without the final newline.
std::vector<Variant> AllVariants();

// `text` (UTF-8, LF line ends) as the variant stores it.
std::string Encoded(std::string_view text, const Variant& variant);

// A fresh, empty folder of its own for one test.
std::filesystem::path FreshFolder(std::string_view name);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// The folder's file names, sorted, to see that nothing was left behind. A FUSE driver (FAT on a
// stick) renames a file removed while its close is still on the way to ".fuse_hidden…" for that
// moment; such names are waited out for up to five seconds, and listed if they stay.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// The reader's loader over `path`, as `kestrova PATH` runs it: whether it opens, and the loaded
// entries as "{start}{end}text" lines.
struct Loaded {
  bool opens;
  std::vector<std::string> entries;
};
Loaded LoadAsReader(const std::filesystem::path& path);

}  // namespace prep_test
