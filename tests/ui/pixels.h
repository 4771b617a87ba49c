// Drawn pixels (0xRRGGBBAA) held side by side: how far two stand apart, what a box of a picture
// holds, and how many places of two takes of one box differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_software_raster.h"

namespace ui::testing {

// The largest gap of red, green or blue between two pixels; alpha is not compared.
inline int ChannelGap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int shift : {24, 16, 8})
    gap = std::max(
        gap, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  return gap;
}

// The pixels of `box` (in canvas units, `scale` pixels to the unit), row by row; a place outside
// the picture counts as 0.
inline std::vector<uint32_t> PixelsIn(const Image& image, const Rect& box, float scale) {
  std::vector<uint32_t> pixels;
  for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
    for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x)
      pixels.push_back(x >= 0 && y >= 0 && x < image.width && y < image.height ? image.At(x, y)
                                                                               : 0);
  return pixels;
}

// How many places of two takes of one box differ by more than `tolerance` in a channel.
inline int PixelsChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                         int tolerance) {
  int changed = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    changed += ChannelGap(a[i], b[i]) > tolerance;
  return changed;
}

}  // namespace ui::testing
