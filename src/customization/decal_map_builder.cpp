/*
 * Draws a car's decal layers into its paint map by projecting them onto the body meshes from a
 * plane for each view. InitDecalDisplayEntries first gathers the painted meshes; DrawDecals then
 * draws all layers of all views. For editing, BeginEdit makes two caches, CacheLayers fills them
 * with what lies below and above one layer, DrawLayer redraws that layer between them as it moves,
 * and EndEdit drops them. Within DrawLayer, LayerRegion leaves small meshes in patches_, and the
 * members cut_ and onPatches_ tell RenderDecalMeshes to use them and where to stop.
 */
#include "customization/decal_map_builder.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "cars/car_asset_manager.h"
#include "core/extensions/base_types_extensions.h"
#include "customization/car_customization_data.h"
#include "customization/decal_library.h"
#include "engine/render/gpu.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"

REFLECT(DecalMapBuilder, Object);
SERVICE(DecalMapBuilder)

namespace {
// The text is lowered but the part is not, so the part must be given in lower case. The cast to
// unsigned char is needed because std::tolower is undefined for negative values.
bool ContainsLower(std::string text, std::string_view part) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(part) != std::string::npos;
}

glm::vec3 UnitOrZero(const glm::vec3& v) {
  float l = glm::length(v);
  // The threshold keeps a near-zero vector from being divided by its length, which would give
  // infinities or NaN.
  return l > 0.00001f ? v / l : glm::vec3(0);
}

// A matrix from four rows.
glm::mat4 Rows(const glm::vec4& r0, const glm::vec4& r1, const glm::vec4& r2, const glm::vec4& r3) {
  // glm's constructor takes columns, so the rows go in as columns and are transposed.
  return glm::transpose(glm::mat4(r0, r1, r2, r3));
}

IntRect Union(const IntRect& a, const IntRect& b) {
  // An empty rectangle adds nothing; without this test its 0, 0 corner would stretch the union to
  // the map's origin.
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width),
            y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width),
            y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely touch share no texel: spans 0 to 4 and 4 to 8 give x0 = x1 = 4, hence
  // an empty result.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Widens [lo, hi] by the paint-map coordinates of the part of a triangle (its corners in decal
// space and in the map) that lies in the decal's unit square; false when none does.
bool ClippedUVBounds(const std::array<glm::vec2, 3>& inDecal, const std::array<glm::vec2, 3>& uv,
                     glm::vec2& lo, glm::vec2& hi) {
  struct Corner {
    glm::vec2 d;
    // The weights are clipped along with the positions, so a corner created on the square's edge
    // can still be mapped to paint-map coordinates.
    glm::vec3 w;  // barycentric weights
  };
  std::vector<Corner> poly{
      {inDecal[0], {1, 0, 0}}, {inDecal[1], {0, 1, 0}}, {inDecal[2], {0, 0, 1}}};
  // Sutherland-Hodgman against x >= 0, x <= 1, y >= 0, y <= 1.
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    // Edges 0 and 1 are the lower and upper bounds of x, 2 and 3 those of y.
    const int axis = edge / 2;
    const bool upper = edge % 2 == 1;
    auto inside = [&](const Corner& c) { return upper ? c.d[axis] <= 1 : c.d[axis] >= 0; };
    std::vector<Corner> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Corner& p = poly[i];
      const Corner& q = poly[(i + 1) % poly.size()];
      const bool pi = inside(p), qi = inside(q);
      if (pi) out.push_back(p);
      if (pi != qi) {
        const float bound = upper ? 1.f : 0.f;
        // The corners lie on different sides of the bound, so the divisor can't be zero. From -1
        // to 1 against bound 0, t is 1 / 2 = 0.5.
        const float t = (bound - p.d[axis]) / (q.d[axis] - p.d[axis]);
        out.push_back({p.d + t * (q.d - p.d), p.w + t * (q.w - p.w)});
      }
    }
    poly = std::move(out);
  }
  if (poly.empty()) return false;
  for (const Corner& c : poly) {
    const glm::vec2 at = c.w.x * uv[0] + c.w.y * uv[1] + c.w.z * uv[2];
    // The bounds are only widened, so one lo and hi pair can gather many triangles; the caller
    // starts them inverted.
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  return true;
}

IntRect Grow(const IntRect& r, int texels) {
  // An empty rectangle has to stay empty, or the margin would turn it into a real region.
  if (r.width <= 0 || r.height <= 0) return r;
  return {r.x - texels, r.y - texels, r.width + 2 * texels, r.height + 2 * texels};
}

void Clear(RenderTexture* texture) {
  RenderTexture::SetActive(texture);
  Graphics::Clear(true, false, glm::vec4(0));
  // No target is left bound, so a caller that goes on drawing must bind its own after this call.
  RenderTexture::SetActive(nullptr);
}
}  // namespace

// ---- ProjectionPlane

ProjectionPlane::ProjectionPlane(const glm::vec3& origin, const glm::vec3& axisX,
                                 const glm::vec3& axisY)
    : origin(origin), axisX(axisX), axisY(axisY) {
  glm::vec3 n = glm::cross(axisX, axisY);
  float length = glm::length(n);
  // Parallel or zero axes give a zero normal, which WorldToDecal checks for.
  normal = length > 0.00001f ? n / length : glm::vec3(0);
}

glm::vec2 ProjectionPlane::IntersectRay(const glm::vec3& rayOrigin,
                                        const glm::vec3& rayDirection) const {
  // The direction must not be parallel to the plane, or the divisor is zero. A negative t is
  // accepted, so a plane behind the ray's origin is hit as well.
  float t = glm::dot(origin - rayOrigin, normal) / glm::dot(normal, rayDirection);
  glm::vec3 q = rayOrigin + t * rayDirection - origin;
  // Dividing by the squared axis length gives fractions of the axis: 0 at the plane's origin, 1 at
  // the axis's end, and values outside that range beyond the plane's edges.
  return {glm::dot(q, axisX) / glm::dot(axisX, axisX), glm::dot(q, axisY) / glm::dot(axisY, axisY)};
}

glm::mat4 ProjectionPlane::WorldToDecal(const glm::vec2& centerInPlane,
                                        const glm::vec2& sizeInMeters, float angle) const {
  glm::quat rot = glm::angleAxis(glm::radians(angle), normal);
  // Turning about a zero axis gives a quaternion that isn't of unit length and would scale the
  // axes, so the identity replaces it.
  if (glm::length(normal) < 0.00001f) rot = glm::quat(1, 0, 0, 0);
  // The size acts as a half extent: a point that far from the centre lands at 0.5 + 0.5 = 1, so a
  // size of 0.3 covers 0.6 along the axis. A negative size mirrors the decal, and zero is not
  // allowed because it is the divisor.
  glm::vec3 x = rot * (UnitOrZero(axisX) * (0.5f / sizeInMeters.x));
  glm::vec3 y = rot * (UnitOrZero(axisY) * (0.5f / sizeInMeters.y));
  glm::vec3 c = origin + centerInPlane.x * axisX + centerInPlane.y * axisY;
  // The 0.5 offsets put the decal's centre at (0.5, 0.5) of the unit square; the third row gives
  // the signed distance from the plane.
  return Rows({x, 0.5f - glm::dot(x, c)}, {y, 0.5f - glm::dot(y, c)},
              {normal, -glm::dot(normal, c)}, {0, 0, 0, 1});
}

// ---- DecalMapBuilder

void DecalMapBuilder::PostConstruct() {}

void DecalMapBuilder::MakeMaterials() {
  // The first material stands for the whole set, so later calls return at once.
  if (layersCacheMaterial_) return;
  layersCacheMaterial_ = carAssetManager->CreateMaterial("Decal/ProjectDecalToTexture");
  layersCacheMaterialShape_ = carAssetManager->CreateMaterial("Decal/ProjectDecalToTexture_Shape");
  currLayerMaterial_ = carAssetManager->CreateMaterial("Decal/ProjectDecalToTextureCurrent");
  currLayerMaterialShape_ =
      carAssetManager->CreateMaterial("Decal/ProjectDecalToTextureCurrent_Shape");
  applyNextMaterial_ = carAssetManager->CreateMaterial("PaintMap/ApplyStaticDecalMap");
}

void DecalMapBuilder::InitDecalDisplayEntries(
    const std::vector<CarBodyComponents::MeshRendererCache>& meshRenderers) {
  // The list is rebuilt from scratch. Its first entry also supplies the frame for the projection
  // planes, so the order of the renderers matters.
  decalDisplayEntries_.clear();
  for (const auto& cache : meshRenderers) {
    MeshRenderer* renderer = cache.meshRenderer.get();
    if (!renderer || !renderer->GameObject()->ActiveInHierarchy()) continue;
    if (!CarGeometry::IsCarPaint(cache.sharedMaterial.get()) &&
        !std::ranges::any_of(renderer->Materials(), [](const Ptr<Material>& m) {
          return CarGeometry::IsCarPaint(m.get());
        })) {
      continue;
    }
    // A mesh opts out of decals by having nodecal in its object's name, in any mix of case.
    if (ContainsLower(renderer->GameObject()->Name(), "nodecal")) continue;
    if (!renderer->mesh) continue;
    DecalDisplayEntry entry{renderer->mesh, renderer->GameObject(), {}};
    std::vector<Ptr<Material>> materials = renderer->Materials();
    // A material's position is used as its submesh index, so null and trim materials are passed
    // over without shifting the count.
    for (size_t i = 0; i < materials.size(); ++i) {
      // Copies keep their model's name, and the shader tells paint from trim.
      if (materials[i] && CarGeometry::IsCarPaint(materials[i]->GetShader().get())) {
        entry.subMeshes.push_back(static_cast<int>(i));
      }
    }
    decalDisplayEntries_.push_back(std::move(entry));
  }
}

// The views split the map's width into bands that meet but don't overlap, which lets one view be
// redrawn without touching the others.
glm::vec2 DecalMapBuilder::GetDecalViewUVArea(wire::DecalView decalView) {
  switch (decalView) {
    case wire::DecalView::LEFT:
      return {0, 0.25f};
    case wire::DecalView::RIGHT:
      return {0.75f, 1};
    default:
      return {0.25f, 0.75f};
  }
}

IntRect DecalMapBuilder::ViewBand(const RenderTexture& target, wire::DecalView decalView) {
  glm::vec2 area = GetDecalViewUVArea(decalView);
  // Rounding outwards keeps partly covered columns. At a width of 1022 the left band ends at 256
  // (from 255.5) and the middle one starts at 255, so they share a column.
  int from = static_cast<int>(std::floor(area.x * target.Width()));
  int to = static_cast<int>(std::ceil(area.y * target.Width()));
  return {from, 0, to - from, target.Height()};
}

ProjectionPlane DecalMapBuilder::GetProjectionPlane(const SceneObject& carbody,
                                                    wire::DecalView decalView) {
  glm::vec3 p = carbody.Position(), f = carbody.Forward(), u = carbody.Up(), r = carbody.Right();
  // Half a plane's width is moved along the body so that x = 0.5 falls on the body's position. On
  // the sides x runs to the rear for LEFT and to the front for RIGHT, with y going up from the
  // body's position; in the remaining case y runs to the right and 0.5 is the middle.
  float halfWidth = PROJECTION_PLANE_WIDTH / 2, halfHeight = PROJECTION_PLANE_HEIGHT / 2;
  switch (decalView) {
    case wire::DecalView::LEFT:
      return {p + halfWidth * f, -PROJECTION_PLANE_WIDTH * f, PROJECTION_PLANE_HEIGHT * u};
    case wire::DecalView::RIGHT:
      return {p - halfWidth * f, PROJECTION_PLANE_WIDTH * f, PROJECTION_PLANE_HEIGHT * u};
    default:
      return {p + halfWidth * f - halfHeight * r, -PROJECTION_PLANE_WIDTH * f,
              PROJECTION_PLANE_HEIGHT * r};
  }
}

glm::mat4 DecalMapBuilder::getDecalProjector(const Decal& decal, const wire::DecalLayer& decalInfo,
                                             const ProjectionPlane& plane) {
  // Layer values are whole thousandths: a scale of 300 becomes 0.3, an X of 500 the middle of the
  // plane, an angle of 45000 45 degrees.
  float s = static_cast<float>(decalInfo.Scale()) / 1000.f;
  // Height follows the picture's proportions: 256 by 128 gives 0.5, so the decal is half as tall
  // as wide. A picture without width counts as square.
  float aspect = decal.width > 0 ? static_cast<float>(decal.height) / decal.width : 1.f;
  return plane.WorldToDecal({decalInfo.X() / 1000.f, decalInfo.Y() / 1000.f},
                            {decalInfo.Flipped() ? -s : s, s * aspect},
                            static_cast<float>(decalInfo.Angle()) / 1000.f);
}

// Draws layers from layerIndexBegin up to but not including layerIndexEnd into the bound target,
// in rising order, so a later layer lands on top of an earlier one. The caller binds the target,
// and sets cut_ and onPatches_ if it wants less than whole meshes over the whole band.
void DecalMapBuilder::RenderDecalMeshes(const CarCustomizationData& data, wire::DecalView decalView,
                                        int layerIndexBegin, int layerIndexEnd,
                                        Material* materialImage, Material* materialShape,
                                        const glm::vec2& pixelSize) {
  if (decalDisplayEntries_.empty() || !decalDisplayEntries_.front().transform.get()) return;
  auto view = static_cast<size_t>(decalView);
  if (view >= data.Decals.size() || !data.Decals[view]) return;
  const auto& layers = *data.Decals[view]->Layers;
  ProjectionPlane plane = GetProjectionPlane(*decalDisplayEntries_.front().transform, decalView);
  glm::vec2 area = GetDecalViewUVArea(decalView);
  std::vector<int32_t> keys;
  if (const auto& catalogue = data.CarCustomizations(); catalogue && catalogue->DecalIds()) {
    keys.assign(catalogue->DecalIds()->begin(), catalogue->DecalIds()->end());
  }
  // The end is cut to the layer count, so a caller can pass a huge number to mean all of them.
  int end = std::min(layerIndexEnd, layers.Count());
  if (end <= layerIndexBegin) return;
  // Only the view's band of the map can change: the rest is cut before any pixel is shaded.
  struct Band {
    // The scissor is tied to this object's life, so it is lifted on leaving the function by any
    // path. It is lifted completely, not put back to what the caller had set.
    Band(wire::DecalView view, const std::optional<IntRect>& cut) {
      RenderTexture* target = RenderTexture::Active();
      if (!target) return;
      Gpu::Device().Scissor(cut ? *cut : ViewBand(*target, view));
    }
    ~Band() { Gpu::Device().Scissor({}); }
  } band(decalView, cut_);
  // The configuration and the decal library are asked only when there is a layer to draw, so
  // cars without decals are dressed before any player data is read.
  auto settings = DependencyInjector::Resolve<Settings>();
  auto library = DependencyInjector::Resolve<DecalLibrary>();
  for (int i = std::max(layerIndexBegin, 0); i < end; ++i) {
    const Ptr<wire::DecalLayer>& layer = layers[i];
    if (!layer || layer->DecalId() == 0) continue;
    Ptr<wire::CustomizationAsset> asset =
        settings->GetCarCustomizationAsset(layer->DecalId(), &keys);
    if (!asset) continue;
    Ptr<Decal> decal = library->GetDecal(asset.get());
    // A layer whose asset or picture can't be found is passed over, and the layers after it are
    // still drawn.
    if (!decal) continue;
    glm::mat4 projector = getDecalProjector(*decal, *layer, plane);
    bool shape = decal->decalType == Decal::DecalType::Shape;
    Material* material = shape ? materialShape : materialImage;
    if (!material) continue;
    float s = static_cast<float>(layer->Scale()) / 1000.f;
    if (s != 0) material->SetVector("_pixelSize", {pixelSize.x / s, pixelSize.y / s, 0, 0});
    material->SetVector("_uvArea", {area.x, area.y, 0, 0});
    if (shape) {
      glm::vec4 color =
          layer->HasColor() ? BaseTypesExtensions::IntToColor(layer->Color()) : glm::vec4(1);
      // The layer's own alpha is ignored, so a shape's tint is opaque.
      color.a = 1;
      material->SetColor("_Color", color);
      float t = Decal::getFieldDelta(s);
      // The band lies evenly about 0.5: a scale of 0.1 gives roughly 0.437 to 0.563, and a very
      // small shape the full 0 to 1.
      material->SetFloat("_alphaMin", 0.5f - t);
      material->SetFloat("_alphaMax", 0.5f + t);
    }
    material->SetTexture("_curLayerTexture", decal->bitmap);
    for (size_t e = 0; e < decalDisplayEntries_.size(); ++e) {
      const DecalDisplayEntry& entry = decalDisplayEntries_[e];
      SceneObject* transform = entry.transform.get();
      if (!transform || !entry.decalMesh) continue;
      // This takes the mesh's own coordinates straight to decal space, so it must be set again for
      // each entry; the draw calls themselves pass an identity matrix.
      material->SetMatrix("_ObjectToProjector", projector * transform->LocalToWorld());
      // Patches are matched to entries by index. A null patch means the layer doesn't reach that
      // mesh, and nothing is drawn for it.
      if (onPatches_) {
        if (e < patches_.size() && patches_[e])
          Graphics::DrawMeshNow(*patches_[e], glm::mat4(1), *material, 0, 0);
        continue;
      }
      for (int subMesh : entry.subMeshes) {
        Graphics::DrawMeshNow(*entry.decalMesh, glm::mat4(1), *material, 0, subMesh);
      }
    }
  }
}

// Finds the texels a layer can change and, on the way, builds in patches_ the triangles it falls
// on. DrawLayer relies on both results, so this must run before it draws with onPatches_, and with
// the same entries.
IntRect DecalMapBuilder::LayerRegion(const CarCustomizationData& data, wire::DecalView decalView,
                                     int layerIndex, const RenderTexture& target) {
  // Clearing first means an early return leaves null patches and not those of the previous layer.
  patches_.assign(decalDisplayEntries_.size(), nullptr);
  if (decalDisplayEntries_.empty() || !decalDisplayEntries_.front().transform.get()) return {};
  auto view = static_cast<size_t>(decalView);
  if (view >= data.Decals.size() || !data.Decals[view]) return {};
  const auto& layers = *data.Decals[view]->Layers;
  if (layerIndex < 0 || layerIndex >= layers.Count() || !layers[layerIndex]) return {};
  const wire::DecalLayer& layer = *layers[layerIndex];
  std::vector<int32_t> keys;
  if (const auto& catalogue = data.CarCustomizations(); catalogue && catalogue->DecalIds()) {
    keys.assign(catalogue->DecalIds()->begin(), catalogue->DecalIds()->end());
  }
  Ptr<wire::CustomizationAsset> asset =
      DependencyInjector::Resolve<Settings>()->GetCarCustomizationAsset(layer.DecalId(), &keys);
  Ptr<Decal> decal =
      asset ? DependencyInjector::Resolve<DecalLibrary>()->GetDecal(asset.get()) : nullptr;
  if (!decal) return {};
  const ProjectionPlane plane =
      GetProjectionPlane(*decalDisplayEntries_.front().transform, decalView);
  const glm::mat4 projector = getDecalProjector(*decal, layer, plane);
  // The bounds start inverted so the first triangle sets them; if nothing is hit they stay
  // inverted and the test after the loop returns an empty region.
  glm::vec2 lo(1), hi(0);
  for (const DecalDisplayEntry& entry : decalDisplayEntries_) {
    SceneObject* transform = entry.transform.get();
    const Mesh* mesh = entry.decalMesh.get();
    if (!transform || !mesh) continue;
    const auto& positions = mesh->Vertices();
    const auto& uvs = mesh->UVs(0);
    // Without a map coordinate for each vertex the mesh can't be placed in the paint map, so its
    // patch stays null.
    if (positions.empty() || uvs.size() != positions.size()) continue;
    const glm::mat4 toDecal = projector * transform->LocalToWorld();
    const auto& normals = mesh->Normals();
    std::vector<std::uint32_t> touched;
    // Depth is dropped, so triangles on the far side of the body count too. Transforming the
    // vertices once spares repeating it for triangles that share them.
    std::vector<glm::vec2> inDecal(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
      inDecal[i] = glm::vec2(toDecal * glm::vec4(positions[i], 1));
    for (int subMesh : entry.subMeshes) {
      std::span<const std::uint32_t> indices = mesh->Triangles(subMesh);
      for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= inDecal.size() || b >= inDecal.size() || c >= inDecal.size()) continue;
        // The triangle reaches the decal's square when their bounds meet.
        const glm::vec2 dLo = glm::min(inDecal[a], glm::min(inDecal[b], inDecal[c]));
        const glm::vec2 dHi = glm::max(inDecal[a], glm::max(inDecal[b], inDecal[c]));
        // This cheap test comes before the costlier clipping. It can let through a slanted
        // triangle that passes by a corner of the square, which the clipping then rejects.
        if (dHi.x < 0 || dHi.y < 0 || dLo.x > 1 || dLo.y > 1) continue;
        // The part of the triangle inside the square, mapped into the paint map: a long body
        // panel under a small decal gives the decal's few texels, not the panel's.
        if (!ClippedUVBounds({inDecal[a], inDecal[b], inDecal[c]}, {uvs[a], uvs[b], uvs[c]}, lo,
                             hi)) {
          continue;
        }
        // These are still indices into the full mesh; the loop below renumbers them for the patch.
        touched.insert(touched.end(), {a, b, c});
      }
    }
    patches_.resize(decalDisplayEntries_.size());
    // The entry's position is found from its address, which works because the loop takes entries
    // by reference and not by copy.
    Ptr<Mesh>& patch = patches_[static_cast<size_t>(&entry - decalDisplayEntries_.data())];
    patch = nullptr;
    if (touched.empty()) continue;
    // The triangles under the decal alone, as one small mesh the layer is drawn on.
    std::vector<std::uint32_t> remap(positions.size(), UINT32_MAX);
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    for (std::uint32_t& index : touched) {
      // A vertex is copied at its first use and reused afterwards: indices 7, 9, 7 become 0, 1, 0
      // with two vertices stored.
      if (remap[index] == UINT32_MAX) {
        remap[index] = static_cast<std::uint32_t>(p.size());
        p.push_back(positions[index]);
        n.push_back(index < normals.size() ? normals[index] : glm::vec3(0, 0, 1));
        uv.push_back(uvs[index]);
      }
      // The loop variable is a reference, so the list is rewritten in place and can serve as the
      // patch's triangles.
      index = remap[index];
    }
    patch = New<Mesh>();
    patch->name = "DecalPatch";
    patch->SetVertices(p);
    patch->SetNormals(n);
    patch->SetUVs(0, uv);
    patch->SetTriangles(std::span<const std::uint32_t>(touched), 0);
  }
  if (hi.x < lo.x || hi.y < lo.y) return {};
  const int w = target.Width(), h = target.Height();
  // Lower edges round down and upper ones up, so partly covered texels count. At a width of 1024,
  // 0.3 to 0.31 is 307.2 to 317.44, giving 307 to 318.
  const IntRect covered{
      static_cast<int>(std::floor(lo.x * w)), static_cast<int>(std::floor(lo.y * h)),
      static_cast<int>(std::ceil(hi.x * w)) - static_cast<int>(std::floor(lo.x * w)),
      static_cast<int>(std::ceil(hi.y * h)) - static_cast<int>(std::floor(lo.y * h))};
  // One texel of margin is added first and the band cuts it afterwards, so the region can't reach
  // into a neighbouring view.
  return Intersect(Grow(covered, 1), ViewBand(target, decalView));
}

// Lays all decals over what the map already holds. Nothing is cleared here, so the base paint must
// be in place, and a second call blends the decals on top of themselves.
void DecalMapBuilder::DrawDecals(RenderTexture* paintMap, const CarCustomizationData& data) {
  if (!paintMap) return;
  MakeMaterials();
  RenderTexture::SetActive(paintMap);
  glm::vec2 texel{1.f / std::max(paintMap->Width(), 1), 1.f / std::max(paintMap->Height(), 1)};
  for (int view = 0; view < CarCustomizationData::DecalViewCount; ++view) {
    RenderDecalMeshes(data, static_cast<wire::DecalView>(view), 0, 1 << 30,
                      layersCacheMaterial_.get(), layersCacheMaterialShape_.get(), texel);
  }
  RenderTexture::SetActive(nullptr);
}

Ptr<RenderTexture> DecalMapBuilder::MakeCache(const char* name) const {
  int size = gpuQualitySettings->PaintMapSize;
  auto texture = New<RenderTexture>(RenderTextureDescriptor{.width = size, .height = size});
  texture->name = name;
  // Point filtering copies texels unblended when the cache and the paint map are of equal size.
  texture->SetFilter(FilterMode::Point);
  return texture;
}

// Must come before CacheLayers and DrawLayer, which return without doing anything while the caches
// are missing. The caches hold nothing useful until CacheLayers fills them.
void DecalMapBuilder::BeginEdit() {
  MakeMaterials();
  prevLayersCacheMap_ = MakeCache("DecalPrevLayerCacheMap");
  nextLayersCacheMap_ = MakeCache("DecalNextLayerCacheMap");
  for (Material* m : {currLayerMaterial_.get(), currLayerMaterialShape_.get()}) {
    if (m) m->SetTexture("_nextLayerTexture", nextLayersCacheMap_);
  }
}

void DecalMapBuilder::EndEdit() {
  for (Material* m : {currLayerMaterial_.get(), currLayerMaterialShape_.get()}) {
    if (m) m->SetTexture("_nextLayerTexture", nullptr);
  }
  prevLayersCacheMap_ = nullptr;
  nextLayersCacheMap_ = nullptr;
  // Forgetting the region makes the next edit begin with a redraw of the whole band.
  lastLayerRegion_ = redrawn_ = {};
}

// Splits the picture around one layer: the static map, the other views and the layers below go
// into one cache, the layers above into the other. DrawLayer reads the layers around the edited
// one from here, so this must run again when they change or another layer is chosen.
void DecalMapBuilder::CacheLayers(const CarCustomizationData& data, wire::DecalView decalView,
                                  int layerIndexToSkip, Texture* staticPaintMap) {
  if (!prevLayersCacheMap_ || !nextLayersCacheMap_) return;
  auto count = [&data](int view) {
    const auto& info = data.Decals[static_cast<size_t>(view)];
    return info ? info->Layers->Count() : 0;
  };
  glm::vec2 texel{1.f / prevLayersCacheMap_->Width(), 1.f / prevLayersCacheMap_->Height()};
  // The map may show the layer anywhere in its band now: the next redraw takes the whole band.
  lastLayerRegion_ = {};
  Clear(nextLayersCacheMap_.get());
  int edited = static_cast<int>(decalView);
  // With five layers and index 2 skipped, layers 3 and 4 go here and 0 and 1 into the other cache.
  // For the topmost layer this cache stays transparent.
  if (layerIndexToSkip + 1 < count(edited)) {
    RenderTexture::SetActive(nextLayersCacheMap_.get());
    RenderDecalMeshes(data, decalView, layerIndexToSkip + 1, count(edited),
                      layersCacheMaterial_.get(), layersCacheMaterialShape_.get(), texel);
  }
  Clear(prevLayersCacheMap_.get());
  if (staticPaintMap) Graphics::Blit(staticPaintMap, prevLayersCacheMap_.get());
  // The target is bound after the blit because Clear leaves none bound.
  RenderTexture::SetActive(prevLayersCacheMap_.get());
  for (int view = 0; view < CarCustomizationData::DecalViewCount; ++view) {
    // Stopping at the skipped index leaves the edited layer out, while the other views are drawn
    // in full.
    int end = view == edited ? layerIndexToSkip : count(view);
    RenderDecalMeshes(data, static_cast<wire::DecalView>(view), 0, end, layersCacheMaterial_.get(),
                      layersCacheMaterialShape_.get(), texel);
  }
  RenderTexture::SetActive(nullptr);
}

void DecalMapBuilder::DrawLayer(RenderTexture* paintMap, const CarCustomizationData& data,
                                wire::DecalView decalView, int layerIndexToUpdate) {
  if (layerIndexToUpdate < 0 || !paintMap || !prevLayersCacheMap_) return;
  MakeMaterials();
  // A moving layer changes only the texels it leaves and the texels it covers now (the whole
  // band of its view the first time): the copy of what lies under it replaces them alone, which
  // needs no clear before it, and the rest of the map is left as it is.
  const IntRect band = ViewBand(*paintMap, decalView);
  // The patches for the drawing below are built here, so this call can't be moved after it or
  // dropped when only the region seems to matter.
  const IntRect now = LayerRegion(data, decalView, layerIndexToUpdate, *paintMap);
  // The old place is included so the layer is wiped from where it was. Moving from columns 100 to
  // 120 to columns 110 to 130 gives 100 to 130, then 98 to 132 with the margin.
  redrawn_ =
      lastLayerRegion_.width > 0 ? Intersect(Grow(Union(now, lastLayerRegion_), 2), band) : band;
  // A layer that covers nothing now is remembered as the whole band, so its next appearance
  // redraws everything in the view.
  lastLayerRegion_ = now.width > 0 ? now : band;
  if (redrawn_.width <= 0 || redrawn_.height <= 0) {
    redrawn_ = {};
    return;
  }
  // The scissor confines the copy, which would otherwise overwrite the whole map, other views
  // included.
  Gpu::Device().Scissor(redrawn_);
  Graphics::Blit(prevLayersCacheMap_.get(), paintMap);
  Gpu::Device().Scissor({});
  RenderTexture::SetActive(paintMap);
  glm::vec2 texel{1.f / std::max(paintMap->Width(), 1), 1.f / std::max(paintMap->Height(), 1)};
  // Limits the layer to the texels just restored; those outside still hold the previous result and
  // would be blended a second time.
  cut_ = redrawn_;
  if (applyNextMaterial_) {
    // The layer on the few triangles under it, then the layers above it laid over the region:
    // what the current-layer shader composes, without drawing the whole car.
    onPatches_ = true;
    RenderDecalMeshes(data, decalView, layerIndexToUpdate, layerIndexToUpdate + 1,
                      layersCacheMaterial_.get(), layersCacheMaterialShape_.get(), texel);
    // Left on, this would make later calls draw old patches in place of the body meshes.
    onPatches_ = false;
    // The scissor has to be set again, since RenderDecalMeshes lifts it when it returns.
    Gpu::Device().Scissor(redrawn_);
    Graphics::Blit(nextLayersCacheMap_.get(), paintMap, applyNextMaterial_.get());
    Gpu::Device().Scissor({});
  } else {
    // These materials were given the cache of upper layers in BeginEdit, so no separate blit
    // follows on this path.
    RenderDecalMeshes(data, decalView, layerIndexToUpdate, layerIndexToUpdate + 1,
                      currLayerMaterial_.get(), currLayerMaterialShape_.get(), texel);
  }
  // A cut left behind would crop later drawing, such as DrawDecals, to this region.
  cut_.reset();
  RenderTexture::SetActive(nullptr);
}
