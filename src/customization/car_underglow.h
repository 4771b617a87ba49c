#pragma once

// The underglow: a coloured light under the car, drawn as four glowing quads on the ground along
// the car's sides, its front and its back. The car geometry makes the object from
// "CarVfx/CarUnderglow" under the body and calls Init; the applier sets the colour.
//
//   auto* glow = geometry->AddUnderglow();
//   glow->SetColor({0, 0.8f, 1, 1});
//
// The material is this object's own copy, so a colour changes only this car. Destroying the
// component destroys its four anchor objects. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "render/shadows/ground_shadow.h"

class CarGeometry;

class CarUnderglow : public GroundShadow {
  REFLECTED;

 public:
  static constexpr int UNDERGLOW_CNT = 4;
  static constexpr float SIDE_OFFSET = 1.2f;
  static constexpr float FRONT_OFFSET = 1.0f;
  static constexpr float BACK_OFFSET = 0.9f;
  static constexpr float SIDE_WIDTH_SCALE = 1.0f;
  static constexpr float SIDE_LENGTH = 1.5f;
  static constexpr float FRONT_BACK_LENGTH = 1.3f;
  static constexpr float FRONT_BACK_WIDTH_SCALE = 2.0f;
  // The texture's u range on every patch, and the share of the patch the texture covers.
  static constexpr glm::vec2 UVx{0, 1};
  static constexpr glm::vec2 UVPart{1, 1};

  void Init(CarGeometry& geometry);

  glm::vec4 Color() const;
  void SetColor(const glm::vec4& color);

  int PatchesCount() const override { return UNDERGLOW_CNT; }
  ShadowPatch* Patch(int index) const { return underglows_[static_cast<size_t>(index)].get(); }

  void OnDestroy() override;

 protected:
  void CreateShadowPatches() override;
  void UpdateShadowPatches() override;

 private:
  void CreateShadowPatch(int index, const std::string& anchorName, const glm::vec3& anchorPosition,
                         float anchorRotation, const glm::vec3& shadowPosition, float width,
                         float length);

  Ptr<Material> material_;
  Ref<CarGeometry> carGeometry_;
  std::array<std::unique_ptr<ShadowPatch>, UNDERGLOW_CNT> underglows_;
  std::vector<Ref<SceneObject>> anchors_;
};
