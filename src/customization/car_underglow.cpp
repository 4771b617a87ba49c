/*
 * Builds four shadow patches around the car and tints them through one material copy. Init must
 * come first: it stores the geometry that CreateShadowPatches reads for the car's bounds and the
 * body locator, then refreshes the shadow. Each patch casts straight down from its own anchor
 * object, so the anchors and patches are rebuilt as a set, and UpdateShadowPatches skips slots not
 * yet filled.
 */
#include "customization/car_underglow.h"

#include <cmath>

#include "car_scene/looks/car_geometry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarUnderglow, GroundShadow);

void CarUnderglow::Init(CarGeometry& geometry) {
  carGeometry_ = &geometry;
  rayTracer = geometry.RayTracer;
  anchors_.clear();
  // Without a renderer or a material there is no copy to tint: Color then gives zero and SetColor
  // does nothing.
  if (auto* renderer = GameObject()->GetComponent<MeshRenderer>(); renderer && renderer->material) {
    material_ = Material::CopyOf(*renderer->material);
    renderer->material = material_;
  }
  RefreshShadow();
}

glm::vec4 CarUnderglow::Color() const {
  return material_ ? material_->GetColor("_Color") : glm::vec4(0);
}

void CarUnderglow::SetColor(const glm::vec4& color) {
  if (material_) material_->SetColor("_Color", color);
}

void CarUnderglow::CreateShadowPatches() {
  for (const Ref<SceneObject>& anchor : anchors_) {
    if (anchor.get()) Destroy(anchor.get());
  }
  anchors_.clear();
  CarBounds bounds = carGeometry_.get() ? carGeometry_->Bounds : CarBounds{};
  // Half sizes, kept positive by abs: extents.x = 0.9 gives w = 0.9, which puts the side anchors
  // at x = 1.08 and -1.08 and makes the front and back patches 1.8 wide.
  float w = std::abs(2 * bounds.extents.x) / 2, l = std::abs(2 * bounds.extents.z) / 2;
  float floor = bounds.centre.y - std::abs(2 * bounds.extents.y) / 2;
  glm::vec3 shadow{0, floor, 0};
  CreateShadowPatch(0, "UnderglowRightAnchor", {w * SIDE_OFFSET, 0.01f, 0}, 91, shadow,
                    l * SIDE_WIDTH_SCALE, SIDE_LENGTH);
  CreateShadowPatch(1, "UnderglowLeftAnchor", {-w * SIDE_OFFSET, 0.01f, 0}, -91, shadow,
                    l * SIDE_WIDTH_SCALE, SIDE_LENGTH);
  CreateShadowPatch(2, "UnderglowFrontAnchor", {0, 0.01f, l * FRONT_OFFSET}, -1, shadow,
                    w * FRONT_BACK_WIDTH_SCALE, FRONT_BACK_LENGTH);
  CreateShadowPatch(3, "UnderglowBackAnchor", {0, 0.01f, -l * BACK_OFFSET}, 181, shadow,
                    w * FRONT_BACK_WIDTH_SCALE, FRONT_BACK_LENGTH);
}

void CarUnderglow::CreateShadowPatch(int index, const std::string& anchorName,
                                     const glm::vec3& anchorPosition, float anchorRotation,
                                     const glm::vec3& shadowPosition, float width, float length) {
  SceneObject* body = carGeometry_.get() ? carGeometry_->BodyLocator() : nullptr;
  Ptr<SceneObject> anchor = SceneObject::Create(anchorName, body ? body : GameObject());
  anchor->SetLocalPosition(anchorPosition);
  anchor->SetLocalEuler({0, anchorRotation, 0});
  anchors_.emplace_back(anchor.get());
  std::unique_ptr<ShadowPatch> patch = MakePatch(index, width, length, UVx, UVPart);
  patch->casterTransform = anchor.get();
  patch->lightDirection = {0, -1, 0};
  patch->localPosition = shadowPosition;
  patch->maxDistance = 1;
  patch->alpha = 1;
  // Assigning to the slot frees the patch a previous build left there.
  underglows_[static_cast<size_t>(index)] = std::move(patch);
}

void CarUnderglow::UpdateShadowPatches() {
  for (auto& patch : underglows_) {
    if (patch) patch->Update();
  }
}

// The anchors may hang under the body locator instead of this object, so they are destroyed
// explicitly.
void CarUnderglow::OnDestroy() {
  for (const Ref<SceneObject>& anchor : anchors_) {
    if (anchor.get()) Destroy(anchor.get());
  }
  anchors_.clear();
}
