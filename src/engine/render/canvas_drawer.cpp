/*
 * Draws a UI draw list in as few draw calls as its paint order allows. When the list or its
 * version changes, `Draw` has `FindRuns` regroup the triangles by kind and clipping, and uploads
 * the vertices as they are with the reordered indices. It then brings the atlas pages up to date,
 * replaces the view and projection with a pixel mapping, draws run by run with one material per
 * kind, and puts the matrices back. An unchanged list goes straight to the pages and the draws.
 * `CanvasPages` tracks a version per page, so an unchanged page costs one comparison.
 */
#include "engine/render/canvas_drawer.h"

#include <algorithm>
#include <string>

#include "engine/render/graphics.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_pictures.h"

// The attribute list ties each vertex field to the slot it is read from, so a change to
// `ui::UiVertex` must be matched here. A null `pages` gets a new set, since `Draw` uses `pages_`
// without a test.
CanvasDrawer::CanvasDrawer(Ptr<CanvasPages> pages)
    : stream_({{kSlotPosition, 2, AttributeType::Float, offsetof(ui::UiVertex, pos)},
               {kSlotUV0, 2, AttributeType::Float, offsetof(ui::UiVertex, uv)},
               {kSlotUV1, 2, AttributeType::Float, offsetof(ui::UiVertex, local)},
               {kSlotColor, 4, AttributeType::UByteNormalized, offsetof(ui::UiVertex, color)},
               {kSlotData0, 4, AttributeType::UByteNormalized, offsetof(ui::UiVertex, color2)},
               {kSlotData1, 4, AttributeType::Float, offsetof(ui::UiVertex, shape)},
               {kSlotData2, 4, AttributeType::Float, offsetof(ui::UiVertex, extra)},
               {kSlotData3, 4, AttributeType::Float, offsetof(ui::UiVertex, clip)}},
              sizeof(ui::UiVertex)),
      pages_(pages ? std::move(pages) : New<CanvasPages>()) {
  // Indexed by `Kind`, so the keywords must stay in the order of that enum.
  static const char* const kKeywords[] = {"UI_SHAPES", "UI_GLYPHS", "UI_PICTURES", "UI_ARCS",
                                          "UI_FLAT"};
  Ptr<Shader> shader = Shader::Find("UI/Canvas");
  for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
    for (int unclipped = 0; unclipped < 2; ++unclipped) {
      Ptr<Material>& m = materials_[k][unclipped];
      m = New<Material>(shader);
      m->name = std::string("canvas ") + kKeywords[k] + (unclipped ? " unclipped" : "");
      m->EnableKeyword(kKeywords[k]);
      if (unclipped) m->EnableKeyword("UI_UNCLIPPED");
    }
  }
}

CanvasDrawer::Kind CanvasDrawer::KindOfMode(int mode) {
  switch (static_cast<ui::DrawMode>(mode)) {
    case ui::DrawMode::Picture:
      return Kind::Pictures;
    case ui::DrawMode::Arc:
      return Kind::Arcs;
    case ui::DrawMode::Glyph:
      return Kind::Glyphs;
    case ui::DrawMode::Flat:
      return Kind::Flat;
    default:
      return Kind::Shapes;  // shapes and glows
  }
}

void CanvasDrawer::RunShapes::Clear() {
  boxes.clear();
  hasOverflow = false;
}

void CanvasDrawer::RunShapes::Add(const glm::vec4& box) {
  // A quad that meets the last one (another piece of the same plate, the next glyph of a word)
  // widens its box, so that a plate in many pieces takes one box and the list lasts longer.
  if (!boxes.empty() && !hasOverflow) {
    glm::vec4& last = boxes.back();
    // Boxes that only touch are joined: (0,0,10,10) and (10,0,20,10) become (0,0,20,10). The
    // joined box may cover ground neither quad did, which can cost an extra run but never hides an
    // overlap.
    if (box.x <= last.z && last.x <= box.z && box.y <= last.w && last.y <= box.w) {
      last = {std::min(last.x, box.x), std::min(last.y, box.y), std::max(last.z, box.z),
              std::max(last.w, box.w)};
      return;
    }
  }
  // The first 48 boxes stand alone; the next starts the overflow box and later ones widen it. What
  // a run covers is thus never understated, only overstated.
  if (boxes.size() < kMaxBoxes) {
    boxes.push_back(box);
  } else if (!hasOverflow) {
    overflow = box;
    hasOverflow = true;
  } else {
    overflow = {std::min(overflow.x, box.x), std::min(overflow.y, box.y),
                std::max(overflow.z, box.z), std::max(overflow.w, box.w)};
  }
}

// The comparisons are strict, so boxes that merely share an edge do not overlap and neighbouring
// plates can still be drawn out of order.
bool CanvasDrawer::RunShapes::Overlaps(const glm::vec4& box) const {
  auto meets = [&box](const glm::vec4& o) {
    return box.x < o.z && o.x < box.z && box.y < o.w && o.y < box.w;
  };
  if (hasOverflow && meets(overflow)) return true;
  for (const glm::vec4& o : boxes)
    if (meets(o)) return true;
  return false;
}

// For example a plate, its label, then a second plate away from both: the second plate walks back
// past the label's run, which it does not overlap, and joins the first plate's run. That makes two
// runs instead of three. Had it overlapped the label, it would have started a third.
void CanvasDrawer::FindRuns(const ui::UiDrawList& list) {
  // Triangles move to the latest earlier run of their kind when nothing drawn between that run
  // and them overlaps them, so the picture stays the same with few runs. Overlap is judged on
  // clipped bounding boxes: never wrong, only sometimes cautious.
  runs_.clear();
  // The runs' lists are kept from list to list, so a changed list allocates little.
  for (std::vector<std::uint32_t>& r : runIndices_) r.clear();
  for (RunShapes& r : runShapes_) r.Clear();
  for (std::uint32_t b = 0; b < list.batches.size(); ++b) {
    const ui::UiBatch& batch = list.batches[b];
    // The search back stops here, so no quad joins a run of an earlier batch, which may use other
    // pages.
    const size_t firstRun = runs_.size();
    const std::uint32_t end = std::min<std::uint32_t>(
        batch.first_index + batch.index_count, static_cast<std::uint32_t>(list.indices.size()));
    std::uint32_t i = batch.first_index;
    // One or two indices left over at the end make no triangle and are dropped.
    while (i + 2 < end) {
      // A quad's two triangles, or a lone triangle, travel together.
      std::uint32_t n = i + 5 < end && list.indices[i + 3] == list.indices[i] ? 6 : 3;
      // The first vertex speaks for the whole quad: its mode and clip rectangle are taken to hold
      // for the others.
      const ui::UiVertex* v0 =
          list.indices[i] < list.vertices.size() ? &list.vertices[list.indices[i]] : nullptr;
      // The mode travels as a float; adding a half before the cut rounds it, so 2.9999 still gives
      // 3.
      Kind kind = v0 ? KindOfMode(static_cast<int>(v0->extra.z + 0.5f)) : Kind::Shapes;
      // Starts inside out, so that the first vertex sets all four sides.
      glm::vec4 box{1e30f, 1e30f, -1e30f, -1e30f};
      for (std::uint32_t k = i; k < i + n; ++k) {
        std::uint32_t vi = list.indices[k];
        if (vi >= list.vertices.size()) continue;
        const glm::vec2 p = list.vertices[vi].pos;
        box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x),
               std::max(box.w, p.y)};
      }
      bool unclipped = false;
      if (v0) {
        // Judged before the box is cut to the clip rectangle, because afterwards every box would
        // seem to lie inside it.
        const glm::vec4& c = v0->clip;
        unclipped =
            v0->extra.w <= 0.0f && box.x >= c.x && box.y >= c.y && box.z <= c.z && box.w <= c.w;
        // What the clip rectangle cuts away is never seen, so it must not count as an overlap.
        box = {std::max(box.x, c.x), std::max(box.y, c.y), std::min(box.z, c.z),
               std::min(box.w, c.w)};
      }
      size_t target = runs_.size();
      for (size_t r = runs_.size(); r > firstRun; --r) {
        // The kind is tested before the overlap: a quad may cover its own run, since it is
        // appended there and still drawn after it. An overlap with a run of another sort ends the
        // walk and leaves `target` at a new run.
        if (runs_[r - 1].kind == kind && runs_[r - 1].unclipped == unclipped) {
          target = r - 1;
          break;
        }
        if (runShapes_[r - 1].Overlaps(box)) break;
      }
      if (target == runs_.size()) {
        // The same index serves `runs_`, `runIndices_` and `runShapes_`; the last two may be
        // longer, with cleared entries from earlier lists. `first` and `count` are filled in once
        // all the runs are complete.
        runs_.push_back({b, 0, 0, kind, unclipped});
        if (runIndices_.size() < runs_.size()) runIndices_.emplace_back();
        if (runShapes_.size() < runs_.size()) runShapes_.emplace_back();
      }
      runShapes_[target].Add(box);
      std::vector<std::uint32_t>& out = runIndices_[target];
      out.insert(out.end(), list.indices.begin() + i, list.indices.begin() + i + n);
      i += n;
    }
  }
  // The runs' indices one after the other.
  sortedIndices_.clear();
  for (size_t r = 0; r < runs_.size(); ++r) {
    runs_[r].first = static_cast<std::uint32_t>(sortedIndices_.size());
    runs_[r].count = static_cast<std::uint32_t>(runIndices_[r].size());
    sortedIndices_.insert(sortedIndices_.end(), runIndices_[r].begin(), runIndices_[r].end());
  }
}

void CanvasPages::Upload(text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures) {
  constexpr int kGlyphSize = text::GlyphAtlas::kPageSize;
  const auto& glyphPages = glyphs.ReadyPages();
  for (size_t i = 0; i < glyphPages.size(); ++i) {
    const text::AtlasPage& page = glyphPages[i];
    if (i >= glyphPages_.size()) {
      auto t = New<Texture2D>(kGlyphSize, kGlyphSize, TextureFormat::R8);
      t->name = "glyph page " + std::to_string(i);
      t->SetWrap(WrapMode::Clamp);
      glyphPages_.push_back(t);
      // No version yet: this value makes the first upload take the whole page instead of the
      // changed rows.
      glyphVersions_.push_back(~0u);
    }
    if (glyphVersions_[i] == page.version) continue;
    // The atlas keeps the texels: the page uploads from them and keeps no copy of its own.
    const bool whole = glyphVersions_[i] == ~0u;
    // The rows are a half-open range: top 100 and bottom 132 send 32 rows. An empty range sends
    // nothing, but the version is still recorded.
    int first = whole ? 0 : page.dirty_top, end = whole ? kGlyphSize : page.dirty_bottom;
    if (end > first) glyphPages_[i]->UploadFrom(page.texels, first, end);
    glyphVersions_[i] = page.version;
    // Comes after the upload, since the changed rows read above are forgotten here.
    glyphs.MarkUploaded(i);
  }
  constexpr int kPictureSize = UiPictureAtlas::kPageSize;
  const auto& picturePages = pictures.Pages();
  // The atlas let its pages go: so do their GPU copies, and new pages upload whole.
  if (pictures.Generation() != pictureGeneration_ || picturePages.size() < picturePages_.size()) {
    pictureGeneration_ = pictures.Generation();
    // Textures that still have a page are kept for reuse: with four textures and two pages, two
    // stay. Resetting their versions forces a full upload even if a new page happens to carry the
    // old number.
    picturePages_.resize(std::min(picturePages_.size(), picturePages.size()));
    pictureVersions_.assign(picturePages_.size(), ~0u);
  }
  for (size_t i = 0; i < picturePages.size(); ++i) {
    const UiPicturePage& page = picturePages[i];
    if (i >= picturePages_.size()) {
      auto t = New<Texture2D>(kPictureSize, kPictureSize, TextureFormat::RGBA8);
      t->name = "picture page " + std::to_string(i);
      t->SetWrap(WrapMode::Clamp);
      t->SetFilter(FilterMode::Point);  // the program filters itself, premultiplied
      picturePages_.push_back(t);
      pictureVersions_.push_back(~0u);
    }
    if (pictureVersions_[i] == page.version) continue;
    // Texels keep their packed bytes; the program reads them back in order.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(page.texels.data());
    // The length is in bytes, four for each RGBA8 texel.
    picturePages_[i]->UploadFrom({bytes, page.texels.size() * 4}, 0, kPictureSize);
    pictureVersions_[i] = page.version;
  }
}

// The reference may point into the page list, which `Upload` can grow, so it should not be held
// across an upload.
const Ptr<Texture2D>& CanvasPages::Glyph(int index) const {
  return index >= 0 && index < static_cast<int>(glyphPages_.size())
             ? glyphPages_[static_cast<size_t>(index)]
             : Texture2D::Black();
}

const Ptr<Texture2D>& CanvasPages::Picture(int index) const {
  return index >= 0 && index < static_cast<int>(picturePages_.size())
             ? picturePages_[static_cast<size_t>(index)]
             : Texture2D::Black();
}

void CanvasDrawer::Draw(const ui::UiDrawList& list, text::GlyphAtlas& glyphs,
                        const UiPictureAtlas& pictures, int width, int height) {
  // Reset before the early return, so that an empty list reports no draws.
  draws_ = 0;
  if (list.indices.empty() || width <= 0 || height <= 0) return;
  // The address is compared as well as the version, since two lists may carry the same number.
  if (list_ != &list || listVersion_ != list.version) {
    FindRuns(list);
    // The vertices keep their places; only the order of the indices changes, so each index still
    // finds its vertex.
    stream_.Upload(list.vertices.data(), list.vertices.size(), sortedIndices_);
    list_ = &list;
    listVersion_ = list.version;
  }
  // Done even for an unchanged list, as the atlases have versions of their own.
  pages_->Upload(glyphs, pictures);
  const glm::mat4 view = Graphics::View(), projection = Graphics::Projection();
  Graphics::SetViewProjection(glm::mat4(1.0f), Graphics::PixelProjection(width, height));
  static const int glyphId = ShaderPropertyId("_GlyphPage");
  static const int pictureId = ShaderPropertyId("_PicturePage");
  // Matches no batch, so the first run sets its pages. Runs of one batch are adjacent, so each
  // batch sets them once.
  std::uint32_t boundBatch = ~0u;
  for (const Run& run : runs_) {
    if (run.batch != boundBatch) {
      const ui::UiBatch& batch = list.batches[run.batch];
      values_.SetTexture(glyphId, pages_->Glyph(batch.glyph_page));
      values_.SetTexture(pictureId, pages_->Picture(batch.picture_page));
      boundBatch = run.batch;
    }
    stream_.Draw(*materials_[static_cast<int>(run.kind)][run.unclipped ? 1 : 0], run.first,
                 run.count, &values_);
    ++draws_;
  }
  Graphics::SetViewProjection(view, projection);
}
