#include "platform/sdl/faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <string>
#include <string_view>

#include "platform/common/cell_fit.h"
#include "platform/common/font_choice.h"
#include "platform/common/layer.h"
#include "platform/sdl/font_config.h"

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

std::array<CellFont, openFontCapacity> fonts{};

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

// Sizes `font` to its cell; returns the ascent in pixels. A face without a usable extent is
// sized by its em.
int SizeToCell(TTF_Font* font, const FaceExtent& extent, int cellHeight) {
  const unsigned resolution = CellFitResolution(extent, cellHeight);
  if (resolution == 0) {
    TTF_SetFontSizeDPI(font, 1, 72 * cellHeight, 72 * cellHeight);
    return TTF_FontAscent(font);
  }
  TTF_SetFontSizeDPI(font, 1, resolution, resolution);
  return PixelsUp(extent.ascent, resolution, extent.unitsPerEm);
}

}  // namespace

std::string_view FamilyFor(size_t face) {
  StartFontconfig();
  if (HasFamily(readerFaceNames[face])) return readerFaceNames[face];
  for (std::string_view substitute : faceSubstitutes[face]) {
    if (HasFamily(substitute)) return substitute;
  }
  return {};
}

// The default face when the slot holds none. The renderer starts with the first font.
bool OpenFont(size_t index, const FontRequest& request) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
  const FontFile file = MatchFontFile(std::string(SlotFamily(request.slot)),
                                      FontWeight(request.choice), request.choice.italic);
  if (file.path.empty()) return false;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 1, file.index);
  if (font == nullptr) return false;
  const int ascent = SizeToCell(font, ExtentOf(file), request.cellHeight);
  TTF_SetFontStyle(font, (file.needsBold ? TTF_STYLE_BOLD : 0) |
                             (file.needsItalic ? TTF_STYLE_ITALIC : 0) |
                             (request.choice.underline ? TTF_STYLE_UNDERLINE : 0));
  fonts[index] = {font, ascent};
  return true;
}

// With the fonts, the renderer goes.
void CloseFonts(size_t count) {
  for (size_t i = 0; i < count; ++i) TTF_CloseFont(fonts[i].font);
  if (TTF_WasInit() != 0) TTF_Quit();
  StopFontconfig();  // fontconfig's own state, which leak checkers report when the program ends
}

CellFont* FaceFont(const FontRequest& request) {
  const ptrdiff_t index = FontIndex(request);
  return index < 0 ? nullptr : &fonts[index];
}
