// How far two colours stand apart for a reader, as the look's contrast rule counts it: text on
// its ground must reach 4.5 to 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui::testing {

// The relative luminance of a colour (0xRRGGBBAA, alpha ignored): 0 for black, 1 for white.
inline double Luminance(uint32_t c) {
  auto channel = [](uint32_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c >> 24 & 0xFF) + 0.7152 * channel(c >> 16 & 0xFF) +
         0.0722 * channel(c >> 8 & 0xFF);
}

// The contrast of two colours (0xRRGGBBAA): 1 for the same, 21 for black on white.
inline double Contrast(uint32_t a, uint32_t b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace ui::testing
