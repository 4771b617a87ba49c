#pragma once

// A developer's rim thumbnails: when its scene starts it stands each rim model of the
// client's rim table before `mainCamera` in turn and writes a 128 × 128 picture of it to
// THUMBNAILS_PATH + name + ".png" (under the working directory: the project's asset tree).
// A rim without a model stops the run with an error at that rim; the pictures written before
// it stay.
//
//   strevo --scene RimThumbnails
//
// Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class Camera;
class CarAssetManager;
class CarPictureRenderer;

class RimThumbnailMaker : public Component {
  REFLECTED;

 public:
  static constexpr const char* THUMBNAILS_PATH = "assets/RimThumbnails/";

  RimThumbnailMaker();
  ~RimThumbnailMaker() override;

  Inject<CarAssetManager> assetManager{this};
  Inject<CarPictureRenderer> carSnapshotRenderer{this};
  Ref<Camera> mainCamera;
  // The rims to render; the client's whole rim table unless set.
  std::vector<std::string> rims;

  void Start() override;

  // Whether the run ended (through every rim, or at a rim without a model), and what it wrote.
  bool Finished() const { return finished_; }
  const std::vector<std::string>& Written() const { return written_; }

 private:
  [[nodiscard]] Routine Run();

  bool finished_ = false;
  std::vector<std::string> written_;
};
