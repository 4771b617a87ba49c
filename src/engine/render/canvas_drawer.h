#pragma once
// Draws a canvas UI's draw list with the GPU's UI program ("UI/Canvas").
//
// The list's vertices go up when its version changes; the glyph pages go up by the rows that
// changed, the picture pages whole when their version changes. Each batch draws with its pages
// as "_GlyphPage" and "_PicturePage". Call `Draw` from `Renderer::ScreenOverlay()` with the
// screen's size; canvases draw in their order. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/property_block.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_stream.h"

namespace ui {
struct UiDrawList;
}
namespace text {
class GlyphAtlas;
}
class UiPictureAtlas;

class CanvasDrawer {
 public:
  CanvasDrawer();

  // Draws `list` over the active target of `width` × `height` pixels.
  void Draw(const ui::UiDrawList& list, text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures,
            int width, int height);

 private:
  void UploadPages(text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures);

  VertexStream stream_;
  Ptr<Material> material_;
  std::uint64_t listVersion_ = ~std::uint64_t{0};
  const ui::UiDrawList* list_ = nullptr;
  std::vector<Ptr<Texture2D>> glyphPages_;
  std::vector<std::uint32_t> glyphVersions_;
  std::vector<Ptr<Texture2D>> picturePages_;
  std::vector<std::uint32_t> pictureVersions_;
  PropertyBlock values_;
};
