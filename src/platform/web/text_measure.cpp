#include "platform/drawn_text.h"
#include "platform/web/faces.h"

namespace {

const CellFont* measureFont = nullptr;  // kestrova-prep's

}  // namespace

bool OpenMeasureFont(uint16_t font, uint16_t size) {
  FillFaceSlots();
  FontRequest request{};
  if (!StyleRequest(font, 0, size, request)) return false;
  measureFont = FaceFont(request);
  return measureFont != nullptr;
}

int MeasuredWidth(std::string_view text) {
  return measureFont == nullptr ? 0 : TextWidth(*measureFont, text);
}

void CloseMeasureFont() {
  measureFont = nullptr;
  CloseOpenFonts();
}
