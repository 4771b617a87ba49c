/*
 * Points the garage camera at a stored viewpoint, and photographs the current garage car from a
 * list of angles into PNG files. The placer finds its environment once, in Awake, while the
 * renderer looks it up anew for each run. A run fixes the file names and the size scale, each
 * series in it places the camera, and each picture turns the car. These stages hand data on
 * through member fields, so the inner ones depend on the outer ones having run first. The render
 * camera's object is active only during a run.
 */
#include "car_scene/garage/camera_placer.h"

#include <chrono>
#include <ctime>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_picture_renderer.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/scene_object.h"
#include "player/player_cars.h"

REFLECT(CameraPlacer, Component, FIELD(placeOnEnable), FIELD(cameraPoints));
REFLECT(CarAnglesRenderer, Component, FIELD(screenshotsWidth), FIELD(screenshotsHeight),
        FIELD(distanceFromCameraToCarCoef), FIELD(carRenderAngles), FIELD(cameraStraightPosition),
        FIELD(cameraAngledPosition), FIELD(cameraTopPosition), FIELD(cameraAngledAngle),
        FIELD(renderCamera));

bool CameraPlacerSettings::ParseData(const DataNode& node, CameraPlacerSettings& out,
                                     ParseContext& ctx) {
  return ParseMap(node, "a viewpoint: {Position, Distance, Polar, Azimuth}", ctx,
                  {{"Position", out.Position},
                   {"Distance", out.Distance},
                   {"Polar", out.Polar},
                   {"Azimuth", out.Azimuth}});
}

// --- CameraPlacer ---

void CameraPlacer::Awake() {
  DependencyInjector::InjectObject(*this);
  environment_ = environmentManager->GetAbstractGarageEnvironment();
}

void CameraPlacer::OnEnable() {
  if (placeOnEnable) PlaceCamera();
}

void CameraPlacer::PlaceCamera() {
  AbstractGarageEnvironment* env = environment_.get();
  if (!env || cameraPoints.empty()) return;
  // Nothing in this class turns the view on again, so it stays disabled after the camera is
  // placed.
  if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(false);
  const CameraPlacerSettings& point = cameraPoints.front();
  // Azimuth counts from the car's initial angle, while Polar is passed on as it is: with the car
  // at 30 and an Azimuth of 45 the mover gets 75.
  if (GarageCameraMover* mover = env->cameraMover.get())
    mover->SetDesired(point.Position, point.Distance, point.Polar,
                      env->initialCarAngle + point.Azimuth);
}

// --- CarAnglesRenderer ---

namespace {

// "yyyy-MM-dd_H.mm.ss" in local time.
std::string TimeOfRender() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_", &local);
  // The hour is not padded but minutes and seconds are: five past nine and seven seconds gives
  // "9.05.07".
  return std::string(text) + std::to_string(local.tm_hour) + "." + (local.tm_min < 10 ? "0" : "") +
         std::to_string(local.tm_min) + "." + (local.tm_sec < 10 ? "0" : "") +
         std::to_string(local.tm_sec);
}

// Takes degrees. The right-hand factor acts first, so the pitch about X is applied before the yaw
// about Y and stays a plain up or down tilt at any yaw. Euler(15, 90) turns forward (0, 0, 1) into
// about (0.97, -0.26, 0): along +X and slightly down.
glm::quat Euler(float pitch, float yaw) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

}  // namespace

void CarAnglesRenderer::Awake() {
  DependencyInjector::InjectObject(*this);
  renderCamera->SetActive(false);
}

void CarAnglesRenderer::Update() {
#if STREVO_DEVELOPMENT
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F9)) RenderScreenShotsFromAllAngles();
#endif
}

void CarAnglesRenderer::RenderScreenShotsFromAllAngles() {
  files_.clear();
  SceneObject* eye = renderCamera.get();
  if (!eye) return;
  eye->SetActive(true);
  environment_ = environmentManager->GetAbstractGarageEnvironment();
  AbstractGarageEnvironment* env = environment_.get();
  if (!env || !env->CurrentCar()) {
    Log::Warning("no car to photograph");
    // The camera object was switched on before this check, so this exit has to switch it off too.
    eye->SetActive(false);
    return;
  }
  const Ptr<PlayerCar>& player = env->CurrentPlayerCar();
  assetName_ = player                   ? player->AssetName()
               : env->CurrentStockCar() ? env->CurrentStockCar()->AssetName()
                                        : std::string("car");
  timeOfRender_ = TimeOfRender();
  // 1 for a 16:9 size.
  resolutionScaler_ =
      static_cast<float>(screenshotsHeight) / (static_cast<float>(screenshotsWidth) * 0.0625f * 9);
  // The identity rotation (glm takes w first) removes any turn of the podium, which would
  // otherwise be added to the angles of the pictures.
  if (SceneObject* p = env->podium.get()) p->SetLocalRotation(glm::quat(1, 0, 0, 0));
  RenderSeries("0", cameraStraightPosition, 0, carRenderAngles);
  RenderSeries("15", cameraAngledPosition, cameraAngledAngle, carRenderAngles);
  // A pitch of 90 looks straight down, where turning the car would only turn the image, so one
  // angle is enough.
  RenderSeries("top", cameraTopPosition, 90, {0});
  eye->SetActive(false);
}

void CarAnglesRenderer::RenderSeries(const std::string& angleName, glm::vec3 position, float pitch,
                                     const std::vector<float>& angles) {
  SceneObject* eye = renderCamera.get();
  angleName_ = angleName;
  // At 1280x720 the scaler is 720 / (1280 * 0.0625 * 9) = 1 and the position is used as set. At
  // 1280x960 it is 1.333, which moves an x of -8.661 out to about -11.55.
  eye->SetLocalPosition(position * resolutionScaler_);
  // The yaw is the same for every series, because the car is turned between pictures and not the
  // camera.
  eye->SetRotation(Euler(pitch, 90));
  for (float angle : angles) RenderAtAngle(angle);
}

void CarAnglesRenderer::RenderAtAngle(float angle) {
  AbstractGarageEnvironment* env = environment_.get();
  SceneObject* eye = renderCamera.get();
  Camera* camera = eye ? eye->GetComponent<Camera>() : nullptr;
  CarGarage* car = env ? env->CurrentCar() : nullptr;
  if (!camera || !car || !car->GameObject()) return;
  SceneObject* body = car->GameObject();
  // Starts each picture from the unturned car; without this, 90 after 45 would come out as 135.
  body->SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Multiplying from the left turns the body about the world's up axis, even if its parent is
  // tilted.
  body->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)) * body->Rotation());
  // Steps back add up within a series.
  const glm::vec3 forward = eye->Rotation() * glm::vec3(0, 0, 1);
  // A coefficient of 1 gives no step. With 3 the first picture is taken 2 units further back and
  // the second 4, until RenderSeries sets the position again.
  eye->SetLocalPosition(eye->LocalPosition() -
                        forward * static_cast<float>(distanceFromCameraToCarCoef - 1));
  const std::string folder = std::string(PATH) + "/" + timeOfRender_;
  // The name drops the angle's fraction: 22.5 and 22 both end in "_22", so the angles of a series
  // need different whole parts.
  const std::string name =
      assetName_ + "_" + angleName_ + "_" + std::to_string(static_cast<int>(angle));
  if (carPictureRenderer->RenderAndSavePNG(folder, name, *camera, screenshotsWidth,
                                           screenshotsHeight, true, 16)) {
    // Only pictures that were really saved are listed, by the path of their thumbnail.
    files_.push_back(CarPictureRenderer::ThumbnailFilePath(folder, name, true));
  }
  Log::Info("Screenshot saved to " + std::string(PATH) + "/" + timeOfRender_);
}
