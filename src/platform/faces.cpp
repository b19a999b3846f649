#include "platform/faces.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// A reader face and the families that may stand for it. The first three are metric-compatible
// substitutes; "System" and "MS Sans Serif" take a plain sans-serif family, which keeps the
// filling going so that "Arial" reaches its slot.
struct FaceName {
  std::string_view name;
  std::array<std::string_view, 3> substitutes;
};

constexpr FaceName faceNames[] = {
    {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS"}},
    {"System", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman"}},
    {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"}},
    {"Lucida Console", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
};

constexpr size_t faceNameCount = std::size(faceNames);

// Filled on the window thread at start-up, read on the program's thread after the window opens.
std::array<std::string, faceNameCount> foundFamilies;
std::array<std::string, faceSlotCount> slots;

struct OpenFont {
  FontRequest request;
  TTF_Font* font;
};
constexpr size_t fontCacheSize = 16;
std::array<OpenFont, fontCacheSize> fontCache{};
size_t nextCacheEntry = 0;

// True when fontconfig has a font whose family is exactly `family` (ignoring case).
bool HasFamily(std::string_view family) {
  const std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::string FamilyFor(const FaceName& face) {
  if (HasFamily(face.name)) return std::string(face.name);
  for (std::string_view substitute : face.substitutes) {
    if (HasFamily(substitute)) return std::string(substitute);
  }
  return {};
}

struct FontFile {
  std::string path;
  int index = 0;
  bool needsBold = false;
  bool needsItalic = false;
};

// The file of the family's font nearest to the weight and slant; the default face when `family`
// is empty. Bold or italic that the family lacks is drawn synthetically.
FontFile MatchFontFile(const std::string& family, int weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 1000 ? 1000 : weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FontFile file;
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    int matchedWeight = FC_WEIGHT_REGULAR, matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    file.needsBold = weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD;
    file.needsItalic = italic && matchedSlant == FC_SLANT_ROMAN;
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// Sizes `font` to the largest size whose cell is at most `cellHeight` pixels. Whole point sizes
// step too coarsely (no point size gives some faces a 20-pixel cell), so the search runs over the
// resolution at one point, in steps of 1/72 pixel.
void SizeToCell(TTF_Font* font, int cellHeight) {
  unsigned low = 1, high = static_cast<unsigned>(cellHeight) * 72 * 2;
  while (low < high) {
    const unsigned middle = (low + high + 1) / 2;
    TTF_SetFontSizeDPI(font, 1, middle, middle);
    if (TTF_FontHeight(font) <= cellHeight) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  TTF_SetFontSizeDPI(font, 1, low, low);
}

bool SameRequest(const FontRequest& a, const FontRequest& b) {
  return a.slot == b.slot && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.cellHeight == b.cellHeight;
}

TTF_Font* OpenFontFor(const FontRequest& request) {
  const FontFile file = MatchFontFile(request.slot < 0 ? std::string() : slots[request.slot],
                                      request.weight, request.italic);
  if (file.path.empty()) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 1, file.index);
  if (font == nullptr) return nullptr;
  SizeToCell(font, request.cellHeight);
  TTF_SetFontStyle(font, (file.needsBold ? TTF_STYLE_BOLD : 0) |
                             (file.needsItalic ? TTF_STYLE_ITALIC : 0) |
                             (request.underline ? TTF_STYLE_UNDERLINE : 0));
  return font;
}

}  // namespace

void FacesStartUp() {
  FcInit();
  for (size_t i = 0; i < faceNameCount; ++i) foundFamilies[i] = FamilyFor(faceNames[i]);
}

void FillFaceSlots() {
  TTF_Init();
  for (std::string& slot : slots) slot.clear();
  for (size_t i = 0; i < faceNameCount && !foundFamilies[i].empty(); ++i) {
    slots[i] = foundFamilies[i];
  }
}

bool FaceSlotFilled(int slot) {
  return slot >= 0 && slot < faceSlotCount && !slots[slot].empty();
}

TTF_Font* FaceFont(const FontRequest& request) {
  for (const OpenFont& open : fontCache) {
    if (open.font != nullptr && SameRequest(open.request, request)) return open.font;
  }
  TTF_Font* font = OpenFontFor(request);
  if (font == nullptr) return nullptr;
  OpenFont& entry = fontCache[nextCacheEntry];
  nextCacheEntry = (nextCacheEntry + 1) % fontCacheSize;
  if (entry.font != nullptr) TTF_CloseFont(entry.font);
  entry = {request, font};
  return font;
}

void FacesShutDown() {
  for (OpenFont& open : fontCache) {
    if (open.font != nullptr) TTF_CloseFont(open.font);
    open.font = nullptr;
  }
  TTF_Quit();
}
