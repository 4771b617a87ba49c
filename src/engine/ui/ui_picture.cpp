/*
 * Shows a named picture in an element's rectangle and turns textures into run-time pictures of the
 * shared atlas. SetTexture goes through MakeRuntimePicture, which copies the pixels into the
 * current UiResources and notes the texture in Sources; RefreshRuntimePictures looks there for the
 * keys to copy again. Fill asks the atlas for an entry by name and height and adds a glyph, a quad
 * or nine patches to the mesh. ForgetUnshownRuntimePictures scans the scenes for names in use and
 * has the atlas drop the rest.
 */
#include "engine/ui/ui_picture.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"

namespace {
// The texture each run-time picture of the current pictures was last made from, for
// RefreshRuntimePictures; entries whose texture or picture has gone are dropped as it goes.
struct Source {
  Ref<Texture2D> texture;
  const UiResources* resources = nullptr;
};
std::map<std::string, Source, std::less<>>& Sources() {
  static std::map<std::string, Source, std::less<>> sources;
  return sources;
}

void NoteSource(std::string_view key, const Texture2D& texture, const UiResources* resources) {
  auto& sources = Sources();
  // Pruning walks the whole map, so it waits until the map has doubled since the last time: if 50
  // of 64 entries survive, the next pruning comes at 100.
  static size_t pruneAt = 64;
  if (sources.size() >= pruneAt) {
    std::erase_if(sources, [](const auto& entry) {
      const Source& s = entry.second;
      // The test of `resources` has to come first: entries are noted with a non-null pointer, so
      // without current resources it already holds and Current() is not followed.
      return !s.texture || s.resources != UiResources::Current() ||
             !UiResources::Current()->Pictures().HasRuntimePicture(entry.first);
    });
    pruneAt = std::max<size_t>(64, sources.size() * 2);
  }
  sources[std::string(key)] = {Ref<Texture2D>(const_cast<Texture2D*>(&texture)), resources};
}
}  // namespace

REFLECT(UiPicture, UiGraphic, FIELD(picture), FIELD(fit), FIELD(slice), FIELD(fill), FIELD(amount),
        PROPERTY(Picture), PROPERTY(Amount));

void UiPicture::SetPicture(std::string name) {
  if (name == picture) return;
  picture = std::move(name);
  MarkDirty();
}

void UiPicture::SetTexture(std::string_view key, const Texture2D* texture) {
  if (!texture || key.empty() || !MakeRuntimePicture(key, *texture)) {
    SetPicture("");
    return;
  }
  // Set without SetPicture's test for an equal name: under the same key the name stays while size
  // or pixels may have changed, so the element is marked dirty regardless.
  picture = UiPictureAtlas::RuntimeName(key);
  MarkDirty();
}

bool UiPicture::MakeRuntimePicture(std::string_view key, const Texture2D& texture) {
  UiResources* res = UiResources::Current();
  const int w = texture.Width(), h = texture.Height();
  if (!res || !texture.IsReadable() || w <= 0 || h <= 0) return false;
  const std::vector<Color32> pixels = texture.GetPixels32();
  if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  // Textures count rows from the bottom, pictures from the top.
  std::vector<uint32_t> texels(pixels.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color32 c = pixels[static_cast<size_t>(h - 1 - y) * w + x];
      texels[static_cast<size_t>(y) * w + x] =
          uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    }
  }
  res->Pictures().SetRuntimePicture(key, w, h, std::move(texels));
  NoteSource(key, texture, res);
  return true;
}

void UiPicture::RefreshRuntimePictures(const Texture2D& texture) {
  UiResources* res = UiResources::Current();
  if (!res) return;
  // Keys are gathered first because MakeRuntimePicture ends in NoteSource, which may erase entries
  // of the map this loop walks.
  std::vector<std::string> keys;
  for (const auto& [key, source] : Sources()) {
    if (source.texture.get() == &texture && source.resources == res &&
        res->Pictures().HasRuntimePicture(key))
      keys.push_back(key);
  }
  for (const std::string& key : keys) MakeRuntimePicture(key, texture);
}

size_t UiPicture::ForgetUnshownRuntimePictures() {
  UiResources* res = UiResources::Current();
  Runtime* runtime = Runtime::Current();
  if (!res || !runtime || res->Pictures().RuntimePictureCount() == 0) return 0;
  std::set<std::string, std::less<>> shown;
  auto note = [&shown](const std::string& name) {
    if (name.starts_with('@')) shown.insert(name);
  };
  for (Scene* scene : {runtime->PersistentScene(), runtime->ActiveScene()}) {
    if (!scene) continue;
    for (const Ptr<SceneObject>& root : scene->Roots()) {
      if (!root) continue;
      for (UiPicture* p : root->GetComponentsInChildren<UiPicture>(true)) note(p->picture);
      for (TkTexture* t : root->GetComponentsInChildren<TkTexture>(true)) note(t->texture);
    }
  }
  return res->Pictures().ForgetRuntimePicturesExcept(shown);
}

void UiPicture::SetAmount(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  if (a == amount) return;
  amount = a;
  MarkDirty();
}

void UiPicture::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  UiResources* res = UiResources::Current();
  if (!res || picture.empty()) return;
  ui::Rect r = rect.LocalRect();
  // The height goes in as pixels so that the atlas can choose a drawing to suit. An entry of kind
  // None, such as one still being drawn in the background, adds nothing.
  const UiPictureEntry& e = res->Pictures().Get(picture, r.Height() * b.PixelScale());
  if (e.kind == UiPictureEntry::Kind::None) return;
  if (fit == PictureFit::contain) {
    float w = r.Width(), h = r.Height();
    // In a 200 by 100 rectangle a picture of aspect 1 becomes 100 wide and starts 50 further
    // right, which centres it.
    if (w / h > e.aspect) {
      float nw = h * e.aspect;
      r.x0 += (w - nw) / 2;
      r.x1 = r.x0 + nw;
    } else {
      float nh = w / e.aspect;
      r.y0 += (h - nh) / 2;
      r.y1 = r.y0 + nh;
    }
  }
  glm::vec2 uv0 = e.uv0, uv1 = e.uv1;
  // Rectangle and texture coordinates shrink by the same share, so an image quad is cut off and
  // not squeezed: horizontal keeps the left part, vertical the bottom.
  if (fill == PictureFill::horizontal) {
    r.x1 = r.x0 + r.Width() * amount;
    uv1.x = uv0.x + (uv1.x - uv0.x) * amount;
  } else if (fill == PictureFill::vertical) {
    r.y0 = r.y1 - r.Height() * amount;
    uv0.y = uv1.y - (uv1.y - uv0.y) * amount;
  }
  if (r.Empty()) return;
  // The glyph's offset, box and range are stored in ems; the rectangle's height is the em that
  // turns them into element units.
  if (e.kind == UiPictureEntry::Kind::Glyph) {
    const float em = r.Height();
    ui::Rect box{r.x0 + e.offset.x * em, r.y0 + e.offset.y * em, 0, 0};
    box.x1 = box.x0 + e.box.x * em;
    box.y1 = box.y0 + e.box.y * em;
    b.GlyphBox(box, uv0, uv1, e.page, e.range * em, color);
    return;
  }
  if (fit != PictureFit::sliced || slice == glm::vec4(0)) {
    const glm::vec2 c[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    b.Picture(c, uv0, uv1, e.page, color);
    return;
  }
  // Nine patches: borders keep their texel size at the picture's own scale.
  b.SlicedPicture(r, uv0, uv1, slice, e.page, color);
}
