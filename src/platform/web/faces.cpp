#include "platform/web/faces.h"

#include <array>
#include <string>

#include "platform/common/cell_fit.h"
#include "platform/common/font_choice.h"
#include "platform/common/layer.h"
#include "platform/drawn_text.h"
#include "platform/web/browser.h"

namespace {

// The Liberation family that stands for each reader face, in the order of readerFaceNames, as
// on Linux: the first three metric-compatible ones; "System" and "MS Sans Serif" take the plain
// sans-serif family, which keeps the filling going so that "Arial" reaches its slot.
constexpr std::string_view faceFamilies[] = {
    "Liberation Mono",  "Liberation Sans", "Liberation Sans",
    "Liberation Serif", "Liberation Sans", "Liberation Mono",
};
static_assert(std::size(faceFamilies) == std::size(readerFaceNames));

std::array<CellFont, openFontCapacity> fonts{};

constexpr size_t maxCharacters = 1024;
char32_t characters[maxCharacters];

}  // namespace

std::string_view FamilyFor(size_t face) {
  const std::string family(faceFamilies[face]);
  return kestrova_has_family(family.c_str()) != 0 ? faceFamilies[face] : std::string_view();
}

// The slot's face at the requested weight and slant; the page's default face when the slot
// holds none. Weights and slants the page lacks are drawn synthetically by the browser.
bool OpenFont(size_t index, const FontRequest& request) {
  const std::string family(request.slot < 0 ? faceFamilies[0] : SlotFamily(request.slot));
  const int weight = FontWeight(request.choice);
  int32_t units[3] = {};
  if (kestrova_face_extent(family.c_str(), weight, request.choice.italic, units) == 0) {
    return false;
  }
  const FaceExtent extent{units[0], units[1], units[2]};
  const unsigned resolution = CellFitResolution(extent, request.cellHeight);
  if (resolution == 0) return false;
  const int descent = PixelsUp(extent.descent, resolution, extent.unitsPerEm);
  kestrova_open_font(static_cast<int>(index), family.c_str(), weight > 1000 ? 1000 : weight,
                     request.choice.italic, resolution / 72.0);
  fonts[index] = {static_cast<int>(index), PixelsUp(extent.ascent, resolution, extent.unitsPerEm),
                  request.choice.underline ? (descent + 1) / 2 : 0};
  return true;
}

void CloseFonts(size_t) {
  kestrova_close_fonts();
}

const CellFont* FaceFont(const FontRequest& request) {
  const ptrdiff_t index = FontIndex(request);
  return index < 0 ? nullptr : &fonts[index];
}

int TextWidth(const CellFont& font, std::string_view text) {
  const size_t count = DecodeForDrawing(text, characters, maxCharacters);
  int width = 0;
  for (size_t i = 0; i < count; ++i) width += kestrova_glyph_advance(font.number, characters[i]);
  return width;
}
