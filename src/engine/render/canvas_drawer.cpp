#include "engine/render/canvas_drawer.h"

#include <cstring>

#include "engine/render/graphics.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_pictures.h"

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
      material_(New<Material>(Shader::Find("UI/Canvas"))),
      pages_(pages ? std::move(pages) : New<CanvasPages>()) {
  material_->name = "canvas";
}

void CanvasPages::Upload(text::GlyphAtlas& glyphs, const UiPictureAtlas& pictures) {
  constexpr int kGlyphSize = text::GlyphAtlas::kPageSize;
  const auto& glyphPages = glyphs.Pages();
  for (size_t i = 0; i < glyphPages.size(); ++i) {
    const text::AtlasPage& page = glyphPages[i];
    if (i >= glyphPages_.size()) {
      auto t = New<Texture2D>(kGlyphSize, kGlyphSize, TextureFormat::R8);
      t->name = "glyph page " + std::to_string(i);
      t->SetWrap(WrapMode::Clamp);
      glyphPages_.push_back(t);
      glyphVersions_.push_back(~0u);
    }
    if (glyphVersions_[i] == page.version) continue;
    Texture2D& t = *glyphPages_[i];
    const bool whole = glyphVersions_[i] == ~0u;
    int first = whole ? 0 : page.dirty_top, end = whole ? kGlyphSize : page.dirty_bottom;
    if (page.texels.size() == static_cast<size_t>(kGlyphSize) * kGlyphSize && end > first) {
      std::memcpy(t.RawData().data() + static_cast<size_t>(first) * kGlyphSize,
                  page.texels.data() + static_cast<size_t>(first) * kGlyphSize,
                  static_cast<size_t>(end - first) * kGlyphSize);
      t.ApplyRows(first, end);
    }
    glyphVersions_[i] = page.version;
    glyphs.MarkUploaded(i);
  }
  constexpr int kPictureSize = UiPictureAtlas::kPageSize;
  const auto& picturePages = pictures.Pages();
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
    Texture2D& t = *picturePages_[i];
    if (page.texels.size() == static_cast<size_t>(kPictureSize) * kPictureSize) {
      std::memcpy(t.RawData().data(), page.texels.data(), page.texels.size() * 4);
      t.ApplyRows(0, kPictureSize);
    }
    pictureVersions_[i] = page.version;
  }
}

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
  draws_ = 0;
  if (list.indices.empty() || width <= 0 || height <= 0) return;
  if (list_ != &list || listVersion_ != list.version) {
    stream_.Upload(list.vertices.data(), list.vertices.size(), list.indices);
    list_ = &list;
    listVersion_ = list.version;
  }
  pages_->Upload(glyphs, pictures);
  const glm::mat4 view = Graphics::View(), projection = Graphics::Projection();
  Graphics::SetViewProjection(glm::mat4(1.0f), Graphics::PixelProjection(width, height));
  static const int glyphId = ShaderPropertyId("_GlyphPage");
  static const int pictureId = ShaderPropertyId("_PicturePage");
  for (const ui::UiBatch& batch : list.batches) {
    if (batch.index_count == 0) continue;
    values_.SetTexture(glyphId, pages_->Glyph(batch.glyph_page));
    values_.SetTexture(pictureId, pages_->Picture(batch.picture_page));
    stream_.Draw(*material_, batch.first_index, batch.index_count, &values_);
    ++draws_;
  }
  Graphics::SetViewProjection(view, projection);
}
