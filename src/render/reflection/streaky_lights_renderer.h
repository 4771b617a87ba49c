#pragma once
// Draws the streaks of the impostors a camera sees (`streaky_lights.h`) as camera-facing quads,
// all in one draw of a preallocated, triple-buffered mesh: full up to `distanceFadeBegin`,
// fading (in squared distance) to nothing at `distanceFadeEnd`, at most `maxStreaksInBatch`.
// Quads left over from a busier frame are collapsed onto one point. The planar reflection asks
// for the streaks of its mirrored camera, so they show on the wet road under their lights.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "render/dynamic_mesh.h"
#include "render/reflection/streaky_lights.h"

class Camera;
class Material;

class StreakyLightsRenderer : public Component {
  REFLECTED;

 public:
  static constexpr const char* kShader = "Qor/VFX/StreakyLightImpostor";
  static inline const glm::vec3 DummyVertex{0, 0, 0};
  static inline const glm::vec4 DummyColor{0, 0, 0, 1};

  Ptr<StreakyLightAtlas> streaksAtlas;
  int maxStreaksInBatch = 512;
  float distanceFadeBegin = 50;
  float distanceFadeEnd = 100;

  void Awake() override;
  void OnDestroy() override;

  // Queues the visible streaks for `camera` only, on `layer`.
  void RenderStreaks(Camera& camera, int layer);
  int VisibleImpostorsCount() const { return static_cast<int>(visibleImpostors_.size()); }
  // The fade at a squared distance: 1 up to the fade's start, 0 at its end.
  float Fade(float squareDistance) const;

  // What the last draw wrote (tests).
  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<glm::vec4>& Colors() const { return colors_; }
  Material* StreakMaterial() const { return material_.get(); }

 private:
  void ValidateGraphicsResources();

  Ptr<Material> material_;
  std::unique_ptr<DynamicMesh> mesh_;
  int firstDummyVertexIndex_ = 0;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec4> colors_;
  std::vector<StreakyLightsScene::RenderItem> visibleImpostors_;
};
