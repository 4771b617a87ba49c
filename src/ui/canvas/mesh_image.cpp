/*
 * Builds the triangles of a picture stretched over a mesh. The setters mark the graphic dirty only
 * when a value really changes; Fill then turns mesh positions into points of the element's
 * rectangle and pairs them with the texture coordinates made by MapUVs. Those coordinates are kept
 * with a copy of the inputs Fill compares, so they are mapped again only when one of these
 * differs.
 */
#include "ui/canvas/mesh_image.h"

#include <algorithm>

#include "core/log.h"
#include "engine/render/mesh.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

REFLECT(MeshImage, UiGraphic, FIELD(sprite), FIELD(spriteRect), FIELD(wrapMode), PROPERTY(Sprite),
        PROPERTY(SpriteRect));

void MeshImage::SetMesh(Ptr<Mesh> mesh) {
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  MarkDirty();
}

void MeshImage::SetSprite(std::string name) {
  if (name == sprite) return;
  sprite = std::move(name);
  MarkLayoutDirty();
  MarkDirty();
}

void MeshImage::SetSpriteRect(glm::vec4 r) {
  if (r == spriteRect) return;
  spriteRect = r;
  MarkDirty();
}

void MeshImage::SetWrapMode(WrapMode mode) {
  if (mode == wrapMode) return;
  wrapMode = mode;
  MarkDirty();
}

// Places each mesh UV first inside spriteRect, then between the picture's corners on its page.
// With spriteRect {0, 0, 0.5, 1}, min (0.2, 0.4) and max (0.6, 0.8), UV (1, 1) becomes (0.5, 1)
// and ends at (0.4, 0.8). mesh_ must be set; Fill checks that before calling.
void MeshImage::MapUVs(glm::vec2 min, glm::vec2 max) {
  const std::vector<glm::vec2>& source = mesh_->UVs(0);
  const size_t n = mesh_->Vertices().size();
  // Vertices without a UV of their own keep min.
  mapped_.assign(n, min);
  const glm::vec2 size{spriteRect.z, spriteRect.w}, offset{spriteRect.x, spriteRect.y};
  for (size_t i = 0; i < n && i < source.size(); ++i) {
    const glm::vec2 s = source[i];
    if (s.x < 0 || s.x > 1 || s.y < 0 || s.y > 1)
      Log::Warning(Format("Mesh UV out of sprite bounds: ({0}, {1})", s.x, s.y));
    glm::vec2 t = min + (max - min) * (s * size + offset);
    // The bounds are sorted per axis, as a clamp needs the lower one first even where min exceeds
    // max.
    if (wrapMode == WrapMode::Clamp) t = glm::clamp(t, glm::min(min, max), glm::max(min, max));
    mapped_[i] = t;
  }
  mapped_mesh_ = mesh_.get();
  mapped_sprite_ = sprite;
  mapped_rect_ = spriteRect;
  mapped_wrap_ = wrapMode;
  mapped_min_ = min;
  mapped_max_ = max;
  ++mappings_;
}

void MeshImage::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  Mesh* mesh = mesh_.get();
  if (!mesh) return;
  if (!mesh->IsReadable()) {
    Log::Warning("Mesh must be readable: " + std::string(GameObject() ? GameObject()->Name() : ""));
    return;
  }
  const ui::Rect r = rect.LocalRect();
  const std::vector<glm::vec3>& vertices = mesh->Vertices();
  const std::span<const uint32_t> triangles = mesh->Triangles(0);

  // The picture's texels on its page; none maps everything to the origin and draws flat.
  const UiPictureEntry* entry = nullptr;
  if (UiResources* res = UiResources::Current(); res && !sprite.empty()) {
    const UiPictureEntry& e = res->Pictures().Get(sprite, r.Height() * b.PixelScale());
    if (e.kind == UiPictureEntry::Kind::Image) entry = &e;
  }
  const glm::vec2 min = entry ? entry->uv0 : glm::vec2(0), max = entry ? entry->uv1 : glm::vec2(0);
  // The count must match too, because the loop below indexes mapped_ by vertex.
  if (mapped_mesh_ != mesh || mapped_.size() != vertices.size() || mapped_sprite_ != sprite ||
      mapped_rect_ != spriteRect || mapped_wrap_ != wrapMode || mapped_min_ != min ||
      mapped_max_ != max) {
    MapUVs(min, max);
  }

  points_.clear();
  uvs_.clear();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const uint32_t* corner = &triangles[t];
    // An index past the vertices would read outside both arrays, so the whole triangle is left
    // out.
    if (std::max({corner[0], corner[1], corner[2]}) >= vertices.size()) continue;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& v = vertices[corner[k]];
      // With x0 10 and width 200, a vertex x of 0.25 lands at 60.
      points_.push_back({r.x0 + v.x * r.Width(), r.y0 + v.y * r.Height()});
      uvs_.push_back(mapped_[corner[k]]);
    }
  }
  colors_.assign(points_.size(), color.rgba);
  if (entry) {
    b.PictureTriangles(points_.data(), uvs_.data(), colors_.data(), points_.size(), entry->page);
  } else {
    b.Triangles(points_.data(), colors_.data(), points_.size());
  }
}
