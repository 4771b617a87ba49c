/*
 * Renders liveries into a paint map by drawing car-paint sub-meshes with one shared material. For
 * each slot of an active renderer that carries a visible livery, the inputs are copied from the
 * car's own material into the shared one and the sub-mesh is drawn at once, before the next slot
 * overwrites them.
 */
#include "customization/paint_map_builder.h"

#include <glm/mat4x4.hpp>

#include "cars/car_asset_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(PaintMapBuilder, Object);
SERVICE(PaintMapBuilder)

namespace {
// What a car material without the input stands for: no livery, no pattern, one tile.
struct Vector {
  const char* name;
  glm::vec4 none;
};
constexpr Vector kVectors[] = {{"_StaticDecalColor", glm::vec4(0)},
                               {"_Color", glm::vec4(1)},
                               {"_DiffSpecTileCount", glm::vec4(1, 1, 0, 0)}};

// A missing property and a property without a texture both end in `none`.
void CopyTexture(const Material& from, Material& to, const char* name, const Ptr<Texture2D>& none) {
  Ptr<Texture> t = from.HasProperty(name) ? from.GetTexture(name) : nullptr;
  to.SetTexture(name, t ? t : Ptr<Texture>(none));
}
}  // namespace

void PaintMapBuilder::PostConstruct() {}

void PaintMapBuilder::DrawPaintMap(
    RenderTexture* destination,
    const std::vector<CarBodyComponents::MeshRendererCache>& meshRenderers) {
  // Made on first use, so that cars which never draw a paint map hold no GL program.
  if (!staticPaintMapMaterial) staticPaintMapMaterial = carAssetManager->CreateMaterial(kShader);
  Material* target = staticPaintMapMaterial.get();
  // Leaves before any target is made active, so a material that could not be created changes no
  // render state.
  if (!target) return;
  RenderTexture::SetActive(destination);
  for (const auto& cache : meshRenderers) {
    MeshRenderer* renderer = cache.meshRenderer.get();
    if (!renderer || !renderer->GameObject()->ActiveInHierarchy() || !renderer->mesh) continue;
    std::vector<Ptr<Material>> materials = renderer->Materials();
    for (size_t slot = 0; slot < materials.size(); ++slot) {
      Material* m = materials[slot].get();
      if (!m || !CarGeometry::IsCarPaint(m->GetShader().get())) continue;
      // Without a livery the sub-mesh adds nothing to the map (transparent over transparent).
      Ptr<Texture> livery =
          m->HasProperty("_StaticDecalMap") ? m->GetTexture("_StaticDecalMap") : nullptr;
      if (!livery || m->GetVector("_StaticDecalColor").a <= 0) continue;
      // Every input is written for every slot, with a default where the car material lacks it.
      // Skipping an absent one would let the value of the slot drawn before leak into this draw.
      for (const Vector& v : kVectors) {
        target->SetVector(v.name, m->HasProperty(v.name) ? m->GetVector(v.name) : v.none);
      }
      CopyTexture(*m, *target, "_StaticDecalMap", Texture2D::Black());
      CopyTexture(*m, *target, "_DiffuseMap", Texture2D::White());
      CopyTexture(*m, *target, "_ReflectionMap", Texture2D::White());
      // The slot number doubles as the sub-mesh index, so the renderer's materials must stand in
      // the order of the mesh's sub-meshes. The identity matrix leaves out where the renderer
      // stands in the scene.
      Graphics::DrawMeshNow(*renderer->mesh, glm::mat4(1), *target, 0, static_cast<int>(slot));
    }
  }
  RenderTexture::SetActive(nullptr);
}
