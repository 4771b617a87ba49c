/*
 * Builds a flare as screen-space quads for one camera at a time and draws them either through the
 * camera's draw list or at once. Both CollectDraws and DrawNow go through Build, which tests
 * visibility, refills the mesh and calls UpdateValues for the shader inputs. Glows are sub-mesh 0
 * and rings sub-mesh 1, each with its own property block, while the material is common to both.
 * The mesh is rewritten for every camera that passes the tests, so its contents are good only
 * until the next Build.
 */
#include "engine/render/lens_flare.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/slot_list.h"

REFLECT(LensFlare, RenderComponent, FIELD(brightness), FIELD(visibility), FIELD(color),
        FIELD(useColorMap));

namespace {

// The glow and ring pictures, made once from a radial profile; opaque, as they are added.
Ptr<Texture2D> MakeProfile(bool ring) {
  constexpr int kSize = 64;
  auto t = New<Texture2D>(kSize, kSize);
  t->name = ring ? "flare ring" : "flare glow";
  t->SetWrap(WrapMode::Clamp);
  std::vector<Color32> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples sit at pixel centres, so the first and last columns map to -0.984 and 0.984 and
      // the picture is symmetric about the middle.
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // The ring peaks at radius 0.8 and reaches zero at 0.68 and 0.92. The glow falls to zero at
      // radius 1, so the corners are black and the quad's edges add no light.
      float v = ring ? std::max(0.0f, 1.0f - std::fabs(r - 0.8f) / 0.12f)
                     : std::pow(std::max(0.0f, 1.0f - r), 2.2f);
      auto b = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      pixels[static_cast<size_t>(y * kSize + x)] = {b, b, b, 255};
    }
  }
  t->SetPixels32(pixels);
  t->Apply();
  Texture2D::RegisterShared(t);  // uploaded again after the GL context changes
  return t;
}

const Ptr<Texture2D>& Glow() {
  static Ptr<Texture2D> t = MakeProfile(false);
  return t;
}
const Ptr<Texture2D>& Ring() {
  static Ptr<Texture2D> t = MakeProfile(true);
  return t;
}

}  // namespace

// Positions above 1 land on the far side of the centre: with the light at x = 0.5 in clip space,
// the last ring sits at 0.5 * (1 - 1.7) = -0.35.
std::vector<FlareElement> LensFlare::DefaultElements() {
  return {{0.0f, 0.35f, {1.0f, 0.95f, 0.85f, 1.0f}, false},
          {0.45f, 0.06f, {0.6f, 0.8f, 1.0f, 0.5f}, false},
          {0.8f, 0.12f, {0.8f, 0.6f, 1.0f, 0.35f}, true},
          {1.3f, 0.08f, {1.0f, 0.7f, 0.4f, 0.4f}, false},
          {1.7f, 0.2f, {0.5f, 0.9f, 0.7f, 0.25f}, true}};
}

namespace {
// Holds plain pointers, so a flare has to leave the list in OnDisable before it goes away.
std::vector<LensFlare*>& EnabledFlares() {
  static std::vector<LensFlare*> list;
  return list;
}
}  // namespace

const std::vector<LensFlare*>& LensFlare::Enabled() {
  return EnabledFlares();
}

void LensFlare::OnEnable() {
  RenderComponent::OnEnable();
  AddToSlotList(EnabledFlares(), this, &LensFlare::slot_);
}

void LensFlare::OnDisable() {
  RemoveFromSlotList(EnabledFlares(), this, &LensFlare::slot_);
  RenderComponent::OnDisable();
}

bool LensFlare::Build(Camera& camera) {
  SceneObject* o = GameObject();
  // With a visibility map the shader does the scaling, so the CPU value is left out rather than
  // applied twice.
  float strength = brightness * (visibilityMap ? 1.0f : std::clamp(visibility, 0.0f, 1.0f));
  if (!o || strength <= 0.0f || elements.empty()) return false;
  glm::vec3 v = camera.WorldToViewportPoint(o->Position());
  // The test is on the light's own point: once it leaves the screen the whole flare goes, even
  // elements that would still be in view.
  if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return false;

  // Made at the first build that passes the tests and reused afterwards. UpdateValues relies on
  // the material existing.
  if (!mesh_) {
    mesh_ = New<Mesh>();
    mesh_->name = o->Name() + " flare";
    material_ = New<Material>(Shader::Find("Strevo/LensFlare"));
  }
  // Rings and glows use different textures: one sub-mesh each.
  glm::vec2 light(v.x * 2 - 1, v.y * 2 - 1);
  // The lower bound keeps the division by the aspect below finite.
  float aspect = std::max(0.01f, camera.Aspect());
  // The colour map carries the flare's colour; the elements then only tint it.
  glm::vec4 tint = colorMap ? glm::vec4(1.0f, 1.0f, 1.0f, color.a) : color;
  // Clearing the vectors keeps their capacity, so repeated builds rarely allocate.
  positions_.clear();
  colors_.clear();
  uvs_.clear();
  mesh_->SetSubMeshCount(2);
  indices_.clear();
  ringIndices_.clear();
  for (const FlareElement& e : elements) {
    glm::vec2 at = light * (1.0f - e.position);  // towards the centre and through it
    // Clip space is 2 units high, so a half extent equal to the size spans that fraction of the
    // screen height. At size 0.2 and aspect 2 the half extents are 0.1 by 0.2, which is square in
    // pixels.
    glm::vec2 half(e.size / aspect, e.size);
    // Taken before the four corners are added, so the indices below point at this element's own
    // quad.
    auto base = static_cast<std::uint32_t>(positions_.size());
    positions_.push_back({at.x - half.x, at.y - half.y, 0});
    positions_.push_back({at.x + half.x, at.y - half.y, 0});
    positions_.push_back({at.x + half.x, at.y + half.y, 0});
    positions_.push_back({at.x - half.x, at.y + half.y, 0});
    // Added light: the element's alpha and the strength scale the colour itself.
    glm::vec3 c = glm::vec3(e.color) * glm::vec3(tint) * (e.color.a * tint.a * strength);
    // Element alpha 0.5, tint alpha 1 and strength 0.8 scale the colour by 0.4. Each channel stops
    // at 1, so a high brightness saturates instead of growing further.
    for (int k = 0; k < 4; ++k) colors_.push_back(glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f));
    uvs_.insert(uvs_.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    auto& list = e.ring ? ringIndices_ : indices_;
    list.insert(list.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  mesh_->SetVertices(positions_);
  mesh_->SetColors(colors_);
  mesh_->SetUVs(0, uvs_);
  // Both sub-meshes are set even when a list is empty, so that neither keeps triangles from an
  // earlier build.
  mesh_->SetTriangles(std::span<const std::uint32_t>(indices_), 0, false);
  mesh_->SetTriangles(std::span<const std::uint32_t>(ringIndices_), 1, false);
  UpdateValues();
  return true;
}

void LensFlare::UpdateValues() {
  static const int mainTex = ShaderPropertyId("_MainTex");
  static const int visibilityTex = ShaderPropertyId("_VisibilityTex");
  static const int colorTex = ShaderPropertyId("_FlareColorTex");
  static const int texcoords = ShaderPropertyId("_VisibilityTexcoords");
  // Touches the material only when the state differs from the wanted one, as this runs on every
  // build.
  auto keyword = [&](const char* name, bool on) {
    if (material_->IsKeywordEnabled(name) != on) {
      if (on) {
        material_->EnableKeyword(name);
      } else {
        material_->DisableKeyword(name);
      }
    }
  };
  keyword("VISIBILITY_MAP", visibilityMap != nullptr);
  keyword("COLOR_MAP", colorMap != nullptr);
  // Packed as xy for the visibility texel and zw for the colour texel.
  glm::vec4 at(visibilityTexcoord, colorTexcoord);
  for (PropertyBlock* values : {&glowValues_, &ringValues_}) {
    if (visibilityMap) values->SetTexture(visibilityTex, visibilityMap);
    if (colorMap) values->SetTexture(colorTex, colorMap);
    values->SetVector(texcoords, at);
  }
  // The profile texture is the one value that differs between the two blocks, which is why there
  // are two.
  glowValues_.SetTexture(mainTex, Glow());
  ringValues_.SetTexture(mainTex, Ring());
}

// The items hold raw pointers to this flare's mesh, material and blocks, so they must be drawn
// while the flare lives and before it is built again.
void LensFlare::CollectDraws(Camera& camera, std::vector<DrawItem>& out) {
  if (drawnOffscreen || !Build(camera)) return;
  // Positions are in clip space: the model undoes the camera's view and projection.
  glm::mat4 model = glm::inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
  for (int s = 0; s < 2; ++s) {
    // Happens when no element is of this kind, for example a flare made of glows alone.
    if (mesh_->Triangles(s).empty()) continue;
    DrawItem item;
    item.mesh = mesh_.get();
    item.subMesh = s;
    item.material = material_.get();
    item.model = model;
    item.cull = false;
    item.layer = GameObject()->Layer();
    item.sortingOrder = sortingOrder;
    item.overrides = s == 0 ? &glowValues_ : &ringValues_;
    out.push_back(item);
  }
}

// Does not look at drawnOffscreen, so an owner can call it for a flare that CollectDraws skips.
bool LensFlare::DrawNow(Camera& camera) {
  if (!Build(camera)) return false;
  // Clip space straight through: identity view and projection for these draws.
  const glm::mat4 view = Graphics::View(), projection = Graphics::Projection();
  Graphics::SetViewProjection(glm::mat4(1.0f), glm::mat4(1.0f));
  for (int s = 0; s < 2; ++s) {
    if (mesh_->Triangles(s).empty()) continue;
    Graphics::DrawMeshNow(*mesh_, glm::mat4(1.0f), *material_, 0, s,
                          s == 0 ? &glowValues_ : &ringValues_);
  }
  // Puts back the matrices copied above, so that later draws are not left in clip space.
  Graphics::SetViewProjection(view, projection);
  return true;
}
