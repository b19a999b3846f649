#include "prep/common/name_advice.h"

#include "prep/common/findings.h"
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

std::string OneEarlyPattern(std::string_view name, std::string_view pattern, int position,
                            const std::string& cut) {
  const std::string_view folder = FolderAt(name, position);
  if (!folder.empty())
    return Phrase(
        {FindingKind::nameEarlyInFolder, {pattern, FindingValue::Number(position), folder, cut}});
  return Phrase({FindingKind::nameEarly, {pattern, FindingValue::Number(position), cut}});
}

}  // namespace

std::string NameTestFailure(std::string_view name) {
  if (PassesNameTest(name)) return {};
  const NameTest test = ExamineName(name);
  const std::string cut =
      name.size() > shortStringCapacity
          ? Phrase({FindingKind::nameCut, {FindingValue::Number(shortStringCapacity)}})
          : "";
  if (test.length < 3) return Phrase({FindingKind::nameTooShort});
  if (test.titPosition == 0 && test.subPosition == 0)
    return Phrase({FindingKind::nameWithoutEnding, {cut}});
  const int ending = test.length - 3;
  const bool bothEarly = test.titPosition != ending && test.subPosition != ending;
  if (test.titPosition != 0 && test.subPosition != 0 && bothEarly) {
    return Phrase({FindingKind::nameBothEarly,
                   {FindingValue::Number(test.titPosition), FindingValue::Number(test.subPosition),
                    FindingValue::Number(ending), cut}});
  }
  // Where one pattern is the ending, the other one is what stands too early.
  const bool tit = test.titPosition != 0 && test.titPosition != ending;
  return OneEarlyPattern(name, tit ? ".TIT" : ".SUB", tit ? test.titPosition : test.subPosition,
                         cut);
}
