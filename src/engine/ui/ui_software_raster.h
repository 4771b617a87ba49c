// Draws a canvas's draw list into an RGBA image on the processor, with the same fragment
// program as the GPU: for headless screenshots, golden comparisons and tests of looks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_mesh.h"

namespace text {
class GlyphAtlas;
}
class UiPictureAtlas;

namespace ui {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, row major, top row first
  void Resize(int w, int h, uint32_t fill);
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Blends `list` over `target` (straight alpha, source over).
void RasteriseDrawList(const UiDrawList& list, const text::GlyphAtlas& glyphs,
                       const UiPictureAtlas& pictures, Image& target);

// Writes the image as a PNG; false when it cannot be written.
bool SavePng(const Image& image, const std::string& path);

}  // namespace ui
