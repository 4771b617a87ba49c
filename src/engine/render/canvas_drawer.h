#pragma once
// Draws a canvas UI's draw list with the GPU's UI program ("UI/Canvas").
//
// The list's vertices go up when its version changes; the glyph pages go up by the rows that
// changed, the picture pages whole when their version changes, from the atlases' own texels
// (the pages keep no copy). Each batch draws with its pages
// as "_GlyphPage" and "_PicturePage", split into runs of quads of one kind (shapes and glows;
// glyphs; pictures; arcs; flat colour), each drawn with the program's variant for that kind: a
// software rasteriser pays for every branch of a program on every pixel. Quads that lie inside
// their clip rectangle without a soft edge go in runs of their own, drawn without the clip test
// ("UI_UNCLIPPED"), which every pixel of the others pays. A quad joins an earlier run of its
// kind and clipping when nothing drawn in between overlaps it, so the picture is the list's. Call
// `Draw` from `Renderer::ScreenOverlay()` with the screen's size; canvases draw in their order.
// Main thread only.

#include <cstdint>

#include <glm/vec4.hpp>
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

// The glyph and picture pages on the GPU. Drawers of several canvases that use the same atlases
// share one set: the glyph atlas forgets its changed rows once they are uploaded, so a second
// set would miss them.
class CanvasPages : public Object {
 public:
  // Uploads what changed since the last call.
  void Upload(text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures);
  // A page, or black for an index that has none.
  const Ptr<Texture2D>& Glyph(int index) const;
  const Ptr<Texture2D>& Picture(int index) const;

 private:
  std::vector<Ptr<Texture2D>> glyphPages_;
  std::vector<std::uint32_t> glyphVersions_;
  std::vector<Ptr<Texture2D>> picturePages_;
  std::vector<std::uint32_t> pictureVersions_;
  std::uint64_t pictureGeneration_ = 0;  // the picture atlas's, as UiPictureAtlas::Generation
};

class CanvasDrawer {
 public:
  // With a page set of its own, or one shared with other drawers.
  explicit CanvasDrawer(Ptr<CanvasPages> pages = New<CanvasPages>());

  // Draws `list` over the active target of `width` × `height` pixels.
  void Draw(const ui::UiDrawList& list, text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures,
            int width, int height);

  // Draws of the last Draw.
  int LastDrawCount() const { return draws_; }

  // The program variant of each kind of quad.
  enum class Kind : std::uint8_t { Shapes, Glyphs, Pictures, Arcs, Flat, Count };
  static Kind KindOfMode(int mode);

 private:
  struct Run {
    std::uint32_t batch = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Kind kind = Kind::Shapes;
    bool unclipped = false;  // every quad lies inside its clip rectangle, with no soft edge
  };
  void FindRuns(const ui::UiDrawList& list);

  VertexStream stream_;
  // By kind, then clipped (0) or not (1).
  Ptr<Material> materials_[static_cast<int>(Kind::Count)][2];
  // What a run covers: its first boxes one by one, the rest as one box around them.
  struct RunShapes {
    static constexpr size_t kMaxBoxes = 48;
    std::vector<glm::vec4> boxes;
    glm::vec4 overflow{0};
    bool hasOverflow = false;
    void Clear();
    void Add(const glm::vec4& box);
    bool Overlaps(const glm::vec4& box) const;
  };
  std::vector<Run> runs_;
  std::vector<RunShapes> runShapes_;
  std::vector<std::vector<std::uint32_t>> runIndices_;
  std::vector<std::uint32_t> sortedIndices_;
  Ptr<CanvasPages> pages_;
  std::uint64_t listVersion_ = ~std::uint64_t{0};
  const ui::UiDrawList* list_ = nullptr;
  PropertyBlock values_;
  int draws_ = 0;
};
