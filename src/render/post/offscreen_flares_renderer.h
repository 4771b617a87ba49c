#pragma once
// The lens flares of a post-processed scene, faded by the GPU visibility checker.
//
// It holds the checker's pictures: two 128×8 visibility maps, used in turn as this frame's and
// the previous frame's, the 128×16 colour map and the quarter-size "OffscreenFlares". Every
// enabled lens flare the scene camera sees takes a visibility ID; the cameras then leave it
// alone and it is drawn here instead, after the scene:
// - before the scene camera culls, each flare's light is projected and a check is asked for
//   where it lands on the screen (the checker stamps its markers into the scene's drawing);
// - after the scene has drawn, the visibility map of this frame is read out of the scene
//   picture, the colour map is filled for the flares that take their colour from it, and the
//   flares are added into the given target (the low-resolution pre-composition), each reading
//   its own texel; then the maps swap.
// A flare that goes away frees its ID and is handed back to the cameras.

#include <glm/vec2.hpp>

#include <vector>

#include "engine/render/texture.h"
#include "engine/runtime/object.h"

class Camera;
class GpuVisibilityChecker;
class LensFlare;
class PostProcessor;
class RenderTexture;

class OffscreenFlaresRenderer {
 public:
  // How far in front of its light, towards the camera, a flare's visibility is checked (metres).
  static constexpr float kCheckPointLift = 0.1f;

  OffscreenFlaresRenderer();
  ~OffscreenFlaresRenderer();

  // Makes the four pictures through `pp` (released with its chain).
  void Activate(PostProcessor& pp, GpuVisibilityChecker* checker);
  // Before the scene camera culls: takes IDs for new flares, frees those of flares gone, and
  // asks for a check at each flare's light.
  void RequestChecks(Camera& camera);
  // After the scene has drawn into `sceneImage`: updates the maps and adds the flares into
  // `target`. Nothing happens while no flare is followed.
  void Render(RenderTexture& sceneImage, RenderTexture* target, Camera& camera);
  // Frees every ID and hands the flares back to the cameras (they are followed again by the next
  // `RequestChecks`).
  void Release();

  void SwapVisibilityMaps() { visibilityMapSelector_ = !visibilityMapSelector_; }
  RenderTexture* CurrentVisibilityMap() const;
  RenderTexture* PreviousVisibilityMap() const;
  RenderTexture* ColorMap() const { return colorMap_.get(); }
  RenderTexture* OffscreenFlares() const { return offscreenFlares_.get(); }

  // For tests: the flares followed and their IDs.
  int FlareCount() const { return static_cast<int>(flares_.size()); }
  int VisibilityIdOf(const LensFlare* flare) const;

 private:
  struct Followed {
    Ref<LensFlare> flare;
    int visibilityId = -1;
    int colorEntry = -1;  // -1: the flare reads the visibility map
  };
  void Forget(Followed& f);
  void AssignColorEntries();

  GpuVisibilityChecker* checker_ = nullptr;
  Ptr<RenderTexture> offscreenFlares_, visibilityMapA_, visibilityMapB_, colorMap_;
  bool visibilityMapSelector_ = true;
  bool mapsCleared_ = false;
  std::vector<Followed> flares_;
  std::vector<int> colorIds_;
  std::vector<Color32> colors_;
};
