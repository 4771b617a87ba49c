#pragma once

// Developer shots of a scene: every camera of `cameras`, in order, rendered at its own size
// into "Screenshots/<folder>/<time>_<name>_<camera>.png" under the working directory, the time
// local as "yyyy-MM-dd_H.mm.ss". `Smile` shoots with `shotName` as folder and name; in a
// development build F10 in the scene calls it. `CarScreenshotMaker` builds cars and shoots
// them the same way.
//
// The canvas UI draws over the screen only, so shots hold the scene without its screens.
// With `activateFlares` a scene without lens flares is an error that ends the shoot before
// any camera. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Camera;
class CarPictureRenderer;
struct DataNode;
class ParseContext;
class UIManager;

class ScreenshotMaker : public Component {
  REFLECTED;

 public:
  static constexpr const char* PATH = "Screenshots/";

  // A camera to shoot with and the pixel size of its picture; in data the camera's path.
  struct CameraDesc {
    std::string camera;
    int width = 1920;
    int height = 1080;
    Ref<Camera> resolved;
    static bool ParseData(const DataNode& node, CameraDesc& out, ParseContext& ctx);
  };

  ScreenshotMaker();
  ~ScreenshotMaker() override;

  Inject<CarPictureRenderer> screenshotRenderer{this};
  Inject<UIManager> uiManager{this};

  std::string shotName = "Smile";
  std::vector<CameraDesc> cameras{CameraDesc{}};
  bool activateFlares = false;
  bool disablePostEffects = true;

  void Awake() override;
  void Update() override;

  // "Smile!": every camera, with `shotName` as folder and file name.
  void Smile();

  // "yyyy-MM-dd_H.mm.ss" of a Unix time in milliseconds, in local time.
  static std::string LocalTimeText(int64_t unixMs);
  // "<time>_<name>_<camera object>", as the file of one camera's shot is named.
  static std::string ShotFileName(const std::string& time, const std::string& name,
                                  const std::string& cameraName);

 protected:
  // One PNG per camera into PATH + folder; the paths written, in camera order. A camera
  // that cannot be drawn writes nothing and the others go on.
  std::vector<std::string> ShootAllCameras(const std::string& folder, const std::string& fileName);

 private:
  void ResolveCameras();
};
