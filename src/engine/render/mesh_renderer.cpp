/*
 * Turns a mesh and its materials into draw items, one for each sub-mesh that ends up with a
 * material. CollectDraws computes the world bounds, has UpdateProbeValues refresh the light and
 * reflection values at their centre, then pushes items that all point at the renderer's one
 * property block. The first material lives in the public field and the rest in a private list,
 * which SetMaterials splits and Materials joins again.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/light.h"
#include "engine/render/reflection_probe.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"

REFLECT(MeshRenderer, RenderComponent, OPTIONAL(mesh), OPTIONAL(material), FIELD(castShadows),
        FIELD(receiveShadows), FIELD(useLightProbes), FIELD(useReflectionProbes));

namespace {

// Basis constants and band convolution folded in, so a shader evaluates the harmonics as
// c0 + c1 y + c2 z + c3 x + c4 xy + c5 yz + c6 (3z² - 1) + c7 xz + c8 (x² - y²).
constexpr float kFold[9] = {0.282095f,         0.488603f * 2 / 3, 0.488603f * 2 / 3,
                            0.488603f * 2 / 3, 1.092548f / 4,     1.092548f / 4,
                            0.315392f / 4,     1.092548f / 4,     0.546274f / 4};

}  // namespace

void MeshRenderer::SetMaterials(std::vector<Ptr<Material>> materials) {
  material = materials.empty() ? nullptr : materials.front();
  // With no or one material both iterators are the end, so the list empties; {A, B, C} leaves A in
  // the field and {B, C} here.
  more_.assign(materials.size() > 1 ? materials.begin() + 1 : materials.end(), materials.end());
}

std::vector<Ptr<Material>> MeshRenderer::Materials() const {
  std::vector<Ptr<Material>> all;
  if (material) all.push_back(material);
  all.insert(all.end(), more_.begin(), more_.end());
  return all;
}

Bounds MeshRenderer::WorldBounds() const {
  SceneObject* o = GameObject();
  if (!mesh || !o) return {};
  return mesh->GetBounds().Transformed(o->LocalToWorld());
}

void MeshRenderer::UpdateProbeValues(const Bounds& bounds) {
  static const int shId = ShaderPropertyId("_SH");
  static const int cubeId = ShaderPropertyId("_ReflectionCube");
  static const int intensityId = ShaderPropertyId("_ReflectionIntensity");
  // Without probes the harmonics hold the scene's ambient light alone.
  SphericalHarmonicsL2 sh;
  if (useLightProbes) {
    sh = LightProbeGroup::Sample(bounds.center);
  } else {
    sh.AddAmbientLight(glm::vec3(RenderSettings::Current().ambientLight));
  }
  std::array<glm::vec4, 9> folded;
  for (size_t i = 0; i < 9; ++i) folded[i] = glm::vec4(sh.c[i] * kFold[i], 0.0f);
  block_.SetVectorArray(shId, folded);
  ReflectionProbe* probe = useReflectionProbes ? ReflectionProbe::Find(bounds.center) : nullptr;
  if (probe) {
    block_.SetTexture(cubeId, probe->cubemap);
    block_.SetFloat(intensityId, probe->intensity * RenderSettings::Current().reflectionIntensity);
  } else if (block_.Has(cubeId)) {
    // Once no probe is found, the cubemap of the last one must go, or the object would keep
    // reflecting a box it has left.
    block_.Remove(cubeId);
    block_.SetFloat(intensityId, 0.0f);
  }
}

void MeshRenderer::CollectDraws(Camera& camera, std::vector<DrawItem>& out) {
  SceneObject* o = GameObject();
  if (!mesh || !material || !o) return;
  const glm::mat4& model = o->LocalToWorld();
  Bounds bounds = mesh->GetBounds().Transformed(model);
  UpdateProbeValues(bounds);
  int subMeshes = std::max(1, mesh->SubMeshCount());
  for (int i = 0; i < subMeshes; ++i) {
    // Sub-mesh i takes entry i - 1, held to the last one: A with {B, C} over five sub-meshes gives
    // A, B, C, C, C.
    Material* m =
        i == 0 || more_.empty()
            ? material.get()
            : more_[static_cast<size_t>(std::min(i - 1, static_cast<int>(more_.size()) - 1))].get();
    if (!m) continue;
    DrawItem item;
    item.mesh = mesh.get();
    item.subMesh = i;
    item.material = m;
    item.model = model;
    // The item holds a pointer, not a copy, so the renderer must outlive the collected items.
    item.overrides = &block_;
    item.worldBounds = bounds;
    item.layer = o->Layer();
    item.sortingOrder = sortingOrder;
    out.push_back(item);
  }
}
