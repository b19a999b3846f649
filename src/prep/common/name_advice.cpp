#include "prep/common/name_advice.h"

#include "shared/short_string.h"
#include "subtitles/subtitle_loader.h"

namespace {

// The folder of `name` that holds position `position` (from 1); empty when it lies in the
// file's own name.
std::string_view FolderAt(std::string_view name, int position) {
  const size_t index = static_cast<size_t>(position - 1);
  const size_t slash = name.find('/', index);
  if (slash == std::string_view::npos) return {};
  const size_t before = name.rfind('/', index);
  const size_t start = before == std::string_view::npos ? 0 : before + 1;
  return name.substr(start, slash - start);
}

std::string OneEarlyPattern(std::string_view name, std::string_view pattern, int position) {
  const std::string at =
      "\"" + std::string(pattern) + "\" first occurs at position " + std::to_string(position);
  const std::string_view folder = FolderAt(name, position);
  const std::string rule =
      ": the reader takes the first \".SUB\" or \".TIT\" (in any case) for "
      "the name's ending, so it may occur nowhere before";
  if (!folder.empty()) return at + ", in the folder name \"" + std::string(folder) + "\"" + rule;
  return at + ", before the end of the name" + rule;
}

}  // namespace

std::string NameTestFailure(std::string_view name) {
  if (PassesNameTest(name)) return {};
  const NameTest test = ExamineName(name);
  const std::string cut =
      name.size() > shortStringCapacity ? " (the reader uses only its first 255 characters)" : "";
  if (test.length < 3) return "a name of fewer than 3 characters never passes";
  if (test.titPosition == 0 && test.subPosition == 0)
    return "the name must end in \".sub\" or \".tit\" (in any case)" + cut;
  const int ending = test.length - 3;
  const bool bothEarly = test.titPosition != ending && test.subPosition != ending;
  if (test.titPosition != 0 && test.subPosition != 0 && bothEarly) {
    return "\".TIT\" first occurs at position " + std::to_string(test.titPosition) +
           " and \".SUB\" at " + std::to_string(test.subPosition) +
           "; the reader needs the two positions to add up to the name's length less 3, " +
           std::to_string(ending) + cut;
  }
  // Where one pattern is the ending, the other one is what stands too early.
  const bool tit = test.titPosition != 0 && test.titPosition != ending;
  return OneEarlyPattern(name, tit ? ".TIT" : ".SUB", tit ? test.titPosition : test.subPosition) +
         cut;
}
