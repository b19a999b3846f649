#include "platform/common/cell_fit.h"

int PixelsUp(long units, unsigned resolution, long unitsPerEm) {
  const long long scaled = static_cast<long long>(units) * resolution;
  const long long perPixel = 72LL * unitsPerEm;
  return static_cast<int>((scaled + perPixel - 1) / perPixel);
}

unsigned CellFitResolution(const FaceExtent& extent, int cellHeight) {
  if (extent.unitsPerEm <= 0 || extent.ascent + extent.descent <= 0) return 0;
  const auto cellAt = [&](unsigned resolution) {
    return PixelsUp(extent.ascent, resolution, extent.unitsPerEm) +
           PixelsUp(extent.descent, resolution, extent.unitsPerEm);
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
  return low;
}
