#pragma once

// Developer and designer views of the garage car:
//  - `CameraPlacer` puts the garage camera at its first viewpoint (point, distance and angles
//    relative to the car's initial angle) whenever it is enabled, or when asked;
//  - `CarAnglesRenderer` photographs the current car from eight directions at three heights
//    into "Screenshots/<time>/" (in development builds F9 in the scene starts it).
// Main thread only.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"

class AbstractGarageEnvironment;
class CarPictureRenderer;
class EnvironmentManager;
class SceneObject;

struct CameraPlacerSettings {
  glm::vec3 Position{0};  // the point the camera looks at
  float Distance = 0, Polar = 0, Azimuth = 0;
  static bool ParseData(const DataNode& node, CameraPlacerSettings& out, ParseContext& ctx);
};

class CameraPlacer : public Component {
  REFLECTED;

 public:
  bool placeOnEnable = true;
  std::vector<CameraPlacerSettings> cameraPoints;
  Inject<EnvironmentManager> environmentManager{this};

  void Awake() override;
  void OnEnable() override;
  // The car view off and the camera to the first viewpoint; nothing without viewpoints.
  void PlaceCamera();

 private:
  Ref<AbstractGarageEnvironment> environment_;
};

class CarAnglesRenderer : public Component {
  REFLECTED;

 public:
  static constexpr const char* PATH = "Screenshots/";

  int screenshotsWidth = 1280, screenshotsHeight = 720;
  int distanceFromCameraToCarCoef = 1;
  std::vector<float> carRenderAngles{0, 45, 90, 135, 180, 225, 270, 315};
  glm::vec3 cameraStraightPosition{-8.661f, 0.753f, 0};
  glm::vec3 cameraAngledPosition{-8.82f, 3.41f, 0};
  glm::vec3 cameraTopPosition{0, 7.5f, 0};
  float cameraAngledAngle = 15;
  Ref<SceneObject> renderCamera;  // an object with a camera, off between pictures

  Inject<CarPictureRenderer> carPictureRenderer{this};
  Inject<EnvironmentManager> environmentManager{this};

  void Awake() override;
  void Update() override;
  // Every picture of the current car; the folder's name is the time it was started.
  void RenderScreenShotsFromAllAngles();

 private:
  void RenderSeries(const std::string& angleName, glm::vec3 position, float pitch,
                    const std::vector<float>& angles);
  void RenderAtAngle(float angle);

  Ref<AbstractGarageEnvironment> environment_;
  std::string angleName_, timeOfRender_, assetName_;
  float resolutionScaler_ = 1;
  std::vector<std::string> files_;
};
