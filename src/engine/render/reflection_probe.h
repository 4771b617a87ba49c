#pragma once
// A reflection probe: a cube map of its surroundings that renderers inside its box reflect.
//
// The cube map is given (baked) or drawn from the probe's position by `RenderProbe`, which
// renders the layers of `cullingMask` into each face.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/render/layers.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/component.h"

class ReflectionProbe : public Component {
  REFLECTED;

 public:
  glm::vec3 size{10.0f};  // the box, centred on the object
  float intensity = 1.0f;
  int importance = 1;   // the higher wins where boxes overlap
  int resolution = 64;  // faces of a rendered probe
  std::uint32_t cullingMask = Layers::kEverything;
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  Ptr<Cubemap> cubemap;

  void OnEnable() override;
  void OnDisable() override;

  // Draws the surroundings into the cube map (made when missing).
  void RenderProbe();

  Bounds WorldBox() const;
  // The probe whose box holds `point` with the highest importance (the nearest among equals).
  static ReflectionProbe* Find(const glm::vec3& point);
};
