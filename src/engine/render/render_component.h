#pragma once
// The base of components that put something in the picture (meshes, particles, lens flares).
//
// While enabled on an active object, a render component is in the list every camera walks; for
// each camera it adds draw items, which the camera culls, sorts and draws. Subclasses fill
// `CollectDraws`; bounds are in world space.

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/property_block.h"
#include "engine/runtime/component.h"

class Camera;
class Material;

// One mesh part with one material, as the camera will draw it.
struct DrawItem {
  Mesh* mesh = nullptr;
  int subMesh = 0;
  Material* material = nullptr;
  glm::mat4 model{1.0f};
  const PropertyBlock* overrides = nullptr;
  Bounds worldBounds;
  bool cull = true;  // false: drawn whatever the frustum (screen-space effects)
  int layer = 0;
  int sortingOrder = 0;
  // Filled by the camera.
  int queue = 0;
  float distance = 0;
  std::uint64_t sortKey = 0;
};

class RenderComponent : public Component {
  REFLECTED;

 public:
  // Draws after others of the same queue when higher (transparent sorting ties).
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Adds what this component draws for `camera`.
  virtual void CollectDraws(Camera& camera, std::vector<DrawItem>& out) = 0;

  // The live render components, in the order they were enabled until one leaves: the last
  // one takes its place.
  static const std::vector<RenderComponent*>& All();

 private:
  int slot_ = -1;
};
