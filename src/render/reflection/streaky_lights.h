#pragma once
// Light streaks of bright points (street lights, car lights) as a wet road shows them.
//
// Each source is a `StreakyLightImpostor` with a `StreakyLightAsset` (size, colour, atlas cell,
// whether it moves, whether it fades with the viewing direction). Enabled impostors are in the
// registry `StreakyLightsScene`: moving ones in one list, fixed ones in batches of 50 m along x,
// so a query looks only at the batches within reach of the camera. Removal only marks an
// impostor; the marked ones leave at the next add, query or destruction of an impostor.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Camera;
class Texture;

// A designer's streak (`type: StreakyLightAsset`).
class StreakyLightAsset : public Object {
  REFLECTED;

 public:
  int textureIndex = 0;  // the atlas cell
  float width = 1;       // metres to each side
  float heightUp = 10;   // metres up the camera's up axis
  float heightDown = 2;  // and down it
  bool dynamic = false;  // the source moves: its transform is read every frame
  bool attenuateByDirection = false;
  glm::vec4 color{1, 1, 1, 1};
};

// The streaks' pictures side by side (`type: StreakyLightAtlas`); without a texture the shader
// draws its own soft streak.
class StreakyLightAtlas : public Object {
  REFLECTED;

 public:
  Ptr<Texture> atlas;
  int texturesPackedHorizontally = 1;
  Texture* Atlas() const { return atlas.get(); }
  float WidthInTextureSpace() const {
    return texturesPackedHorizontally > 0 ? 1.0f / static_cast<float>(texturesPackedHorizontally)
                                          : 1.0f;
  }
};

class StreakyLightImpostor : public Component {
  REFLECTED;

 public:
  Ptr<StreakyLightAsset> asset;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool IsDynamic() const { return asset && asset->dynamic; }
  glm::vec3 Position() const;
  glm::vec3 Forward() const;
  bool markedForRemove = false;

 private:
  glm::vec3 staticPosition_{0};
  glm::vec3 staticForward_{0, 0, 1};
};

namespace StreakyLightsScene {

struct RenderItem {
  glm::vec3 position{0};
  float squareDistance = 0;
  StreakyLightImpostor* impostor = nullptr;
};

namespace StaticScene {
inline constexpr float BatchSize = 50;
inline constexpr float InvBatchSize = 0.02f;
int GetBatchId(float x);
// How far the camera at `x` is from the batch's span along x.
float GetDistanceToBatch(int batchId, float x);
// The fixed impostors of one batch (tests).
int BatchCount();
}  // namespace StaticScene

void AddImpostor(StreakyLightImpostor* impostor);
void RemoveImpostor(StreakyLightImpostor* impostor);
void RemoveMarkedImpostors();
// The impostors within `maxDistance` of the camera and not behind it in the ground plane, in
// list order, at most `maxCount` of them: the moving ones and those of the batches within
// reach along x, through `ApplyVisibilityCulling`.
void QueryVisibleImpostors(std::vector<RenderItem>& result, const Camera& camera, float maxDistance,
                           int maxCount);
// Of `candidates`, those near enough and in front of the camera, in order, at most `maxCount`.
void ApplyVisibilityCulling(std::vector<RenderItem>& result,
                            const std::vector<StreakyLightImpostor*>& candidates,
                            const Camera& camera, float maxDistance, int maxCount);
// Everything registered, moving and fixed (tests).
int ImpostorCount();

}  // namespace StreakyLightsScene
