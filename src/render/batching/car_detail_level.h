#pragma once
// A race car's body drawn with its cheaper model while it is small in the picture.
//
// Before a race car's body is batched, `Prepare` copies the body's drawn parts as they stand
// after the car's set-up (kit parts, paint, lamps), puts the cheaper model's body loft in place
// of the full one, and runs the same batching over that copy. `Attach` then pairs each batched
// renderer of the real body with the copy's renderer at the same place, and the component swaps
// the renderers' meshes: the cheaper ones while the body spans less than `CheapBelow` of the
// main camera's picture height, the full ones again once it spans `FullFrom` or more. Only the
// meshes change, so materials, paint changes, lamps, shadows and the passes drawn stay those of
// the car's own renderers; the wheels and what the batching leaves apart are not touched.
//
// The shares are set by the scene's graphics set-up and stay until set again: a scene that
// leaves them at 0 (garages, showrooms, styling) draws every car with its full model.
// Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class SceneObject;
struct Bounds;

class CarDetailLevel : public Component {
  REFLECTED;

 public:
  // The cheaper meshes of a body, by the path of their renderer below the body.
  using CheapMeshes = std::vector<std::pair<std::string, Ptr<Mesh>>>;

  // A car switches to its cheaper model below `cheapBelow` and back at `fullFrom` (0, 0: never).
  static void SetShares(float cheapBelow, float fullFrom);
  // Whether a car that draws its cheaper model now (`cheap`) draws it at `share` of the height.
  static bool ChoosesCheap(bool cheap, float share);
  // The share of `camera`'s picture height that a sphere around `bounds` spans (unbounded with
  // the camera inside it).
  static float ShareOf(const Camera& camera, const Bounds& bounds);

  // The batched meshes of `body` with the cheaper model's body loft (`loft`, drawn with
  // `materials`) in place of the body's own ("main_s"); `batch` is what the body itself is
  // batched with. Empty when the body has no loft or the materials do not match the body's.
  static CheapMeshes Prepare(SceneObject& body, const Ptr<Mesh>& loft,
                             const std::vector<Ptr<Material>>& materials,
                             const std::function<void(SceneObject&)>& batch);
  // Adds the switch to the batched `body`, for the renderers whose cheaper mesh matches theirs.
  // Null when no renderer has one.
  static CarDetailLevel* Attach(SceneObject& body, const CheapMeshes& cheap);

  // Draws the cheaper (`cheap`) or the full meshes.
  void Show(bool cheap);
  // Chooses by the body's share of `camera`'s picture height; whether the cheaper meshes are
  // drawn now.
  bool Choose(const Camera* camera);

  void LateUpdate() override;

 private:
  struct Pair {
    Ref<MeshRenderer> renderer;
    Ptr<Mesh> full;
    Ptr<Mesh> cheap;
  };
  std::vector<Pair> pairs_;
  bool cheap_ = false;
};
