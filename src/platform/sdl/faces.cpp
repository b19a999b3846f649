#include "platform/sdl/faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <string>
#include <string_view>

namespace {

// The families that may stand for each reader face, in the order of readerFaceNames. The
// first three are metric-compatible substitutes; "System" and "MS Sans Serif" take a plain
// sans-serif family, which keeps the filling going so that "Arial" reaches its slot.
constexpr std::array<std::string_view, 3> faceSubstitutes[] = {
    {"Liberation Mono", "Cousine", "Nimbus Mono PS"},    // Courier New
    {"Liberation Sans", "Arimo", "DejaVu Sans"},         // System
    {"Liberation Sans", "Arimo", "DejaVu Sans"},         // MS Sans Serif
    {"Liberation Serif", "Tinos", "Nimbus Roman"},       // Times New Roman
    {"Liberation Sans", "Arimo", "Nimbus Sans"},         // Arial
    {"Liberation Mono", "Cousine", "DejaVu Sans Mono"},  // Lucida Console
};
static_assert(std::size(faceSubstitutes) == std::size(readerFaceNames));

std::array<std::string, faceSlotCount> slots;

struct OpenFont {
  FontRequest request;
  CellFont font;
};
// The reader asks for two fonts; the classic fifteen slots fit with room to spare.
constexpr size_t fontCacheSize = 16;
std::array<OpenFont, fontCacheSize> fontCache{};
size_t openFontCount = 0;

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

std::string FamilyFor(size_t face) {
  if (HasFamily(readerFaceNames[face])) return std::string(readerFaceNames[face]);
  for (std::string_view substitute : faceSubstitutes[face]) {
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

// The face's ascent and descent in font units, as the renderer lays out lines with them.
struct FaceExtent {
  long ascent = 0;
  long descent = 0;
  long unitsPerEm = 0;
};

FaceExtent ExtentOf(const FontFile& file) {
  FaceExtent extent;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return extent;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
    extent = {face->ascender, -face->descender, face->units_per_EM};
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return extent;
}

// `units` at `dpi` pixels to the inch and one point to the em, rounded up to whole pixels.
int PixelsUp(long units, unsigned dpi, long unitsPerEm) {
  const long long scaled = static_cast<long long>(units) * dpi;
  const long long perPixel = 72LL * unitsPerEm;
  return static_cast<int>((scaled + perPixel - 1) / perPixel);
}

// Sizes `font` to the largest size whose ascent and descent, each rounded up, fit in
// `cellHeight`; returns the ascent in pixels. Whole point sizes step too coarsely, so the search
// runs over the resolution at one point, in steps of 1/72 pixel.
int SizeToCell(TTF_Font* font, const FaceExtent& extent, int cellHeight) {
  if (extent.unitsPerEm <= 0 || extent.ascent + extent.descent <= 0) {
    TTF_SetFontSizeDPI(font, 1, 72 * cellHeight, 72 * cellHeight);
    return TTF_FontAscent(font);
  }
  const auto cellAt = [&](unsigned dpi) {
    return PixelsUp(extent.ascent, dpi, extent.unitsPerEm) +
           PixelsUp(extent.descent, dpi, extent.unitsPerEm);
  };
  unsigned low = 1, high = static_cast<unsigned>(cellHeight) * 72 * 4;
  while (low < high) {
    const unsigned middle = (low + high + 1) / 2;
    if (cellAt(middle) <= cellHeight) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  TTF_SetFontSizeDPI(font, 1, low, low);
  return PixelsUp(extent.ascent, low, extent.unitsPerEm);
}

bool SameRequest(const FontRequest& a, const FontRequest& b) {
  return a.slot == b.slot && FontNumber(a.choice) == FontNumber(b.choice) &&
         a.cellHeight == b.cellHeight;
}

CellFont OpenFontFor(const FontRequest& request) {
  const FontFile file = MatchFontFile(request.slot < 0 ? std::string() : slots[request.slot],
                                      FontWeight(request.choice), request.choice.italic);
  if (file.path.empty()) return {};
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 1, file.index);
  if (font == nullptr) return {};
  const int ascent = SizeToCell(font, ExtentOf(file), request.cellHeight);
  TTF_SetFontStyle(font, (file.needsBold ? TTF_STYLE_BOLD : 0) |
                             (file.needsItalic ? TTF_STYLE_ITALIC : 0) |
                             (request.choice.underline ? TTF_STYLE_UNDERLINE : 0));
  return {font, ascent};
}

}  // namespace

void FillFaceSlots() {
  FcInit();
  TTF_Init();
  for (std::string& slot : slots) slot.clear();
  for (size_t i = 0; i < std::size(readerFaceNames); ++i) {
    slots[i] = FamilyFor(i);
    if (slots[i].empty()) break;
  }
}

bool FaceSlotFilled(int slot) {
  return slot >= 0 && slot < faceSlotCount && !slots[slot].empty();
}

const CellFont* FaceFont(const FontRequest& request) {
  for (size_t i = 0; i < openFontCount; ++i) {
    if (SameRequest(fontCache[i].request, request)) return &fontCache[i].font;
  }
  if (openFontCount == fontCacheSize) return nullptr;
  const CellFont font = OpenFontFor(request);
  if (font.font == nullptr) return nullptr;
  fontCache[openFontCount] = {request, font};
  return &fontCache[openFontCount++].font;
}

void FacesShutDown() {
  for (size_t i = 0; i < openFontCount; ++i) TTF_CloseFont(fontCache[i].font.font);
  openFontCount = 0;
  TTF_Quit();
}
