/*
 * Turns settings assets, player input and the shown car's pose into desired orbit values on a
 * GarageCameraMover, or into turns of the podium; no camera is placed here. The free orbit writes
 * its goal on each update, while the screen configurator and the customization placer write theirs
 * when started, enabled or called and leave the mover to ease there. The default view does both:
 * it frames the car once, then turns the podium or the azimuth a little per frame. Controllers
 * share the one mover, so the last to write a value in a frame decides it.
 */
#include "car_scene/garage/garage_camera_controllers.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/window.h"

REFLECT(GarageCarSettings, Object, FIELD(InitialDistance), FIELD(InitialPolar),
        FIELD(InitialAzimuth), FIELD(Fov), FIELD(FovCenter), FIELD(RotationSpeed),
        FIELD(MinAspect));
REFLECT(GarageCarView, Component, FIELD(settings), FIELD(cameraMover), FIELD(podium),
        FIELD(pointOfInterest), PROPERTY(Podium));
REFLECT(GarageFreeViewCameraController, Component, FIELD(customization), FIELD(distanceInitial),
        FIELD(distanceMin), FIELD(distanceMax), FIELD(distanceRubber), FIELD(distanceSpeed),
        FIELD(polarInitial), FIELD(polarMin), FIELD(polarMax), FIELD(polarSpeed),
        FIELD(azimuthInitial), FIELD(azimuthMin), FIELD(azimuthMax), FIELD(azimuthSpeed),
        FIELD(fov), FIELD(fovCenter));
REFLECT(GaragePodiumRotator, Component, FIELD(podiumRotationSpeedFactor),
        FIELD(podiumRotationFrictionFactor));
REFLECT(ScreenCameraConfigurator, Component, FIELD(settings));
REFLECT(CustomizationCameraPlacer, Component, FIELD(cameraDistance), FIELD(cameraPolar),
        FIELD(cameraAzimuth));

namespace {

// A frame longer than half a second moves nothing.
float FrameTime() {
  const float dt = static_cast<float>(Time::deltaTime());
  // The long frame is dropped, not shortened: 0.5 s still counts in full, 0.6 s counts as 0.
  return dt > 0.5f ? 0 : dt;
}

// The turn is multiplied on the right, so it happens in the object's own frame: a tilted podium
// still spins about its own axis.
void TurnAboutOwnUp(SceneObject& object, float degrees) {
  if (degrees == 0) return;
  object.SetLocalRotation(object.LocalRotation() *
                          glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

// Both sides are at least 1, so callers can divide by either even while the window reports a size
// of zero.
glm::vec2 ScreenSize() {
  return {std::max(1, platform::Screen::Width()), std::max(1, platform::Screen::Height())};
}

}  // namespace

// --- GarageCarSettings ---

GarageCarSettings::GarageCarData GarageCarSettings::Data() const {
  GarageCarData data(InitialDistance, InitialPolar, InitialAzimuth, Fov, FovCenter);
  data.RotationSpeed = RotationSpeed;
  data.MinAspect = MinAspect;
  return data;
}

// An empty path and a failed load end the same way, in the warning and the default values. The
// data is copied out, so a later change to the asset does not reach a view that has already loaded
// it.
GarageCarSettings::GarageCarData GarageCarSettings::Load(const std::string& path) {
  if (!path.empty()) {
    if (Ptr<GarageCarSettings> asset = Resources::Load<GarageCarSettings>(path))
      return asset->Data();
  }
  Log::Warning("no garage view settings at \"" + path + "\"; the default framing is used");
  return {};
}

// --- GarageCarView ---

void GarageCarView::Awake() {
  data_ = GarageCarSettings::Load(settings);
  GarageCameraMover* mover = cameraMover.get();
  if (!mover) return;
  const glm::vec3 point = pointOfInterest.get() ? pointOfInterest->Position() : mover->desiredPoi;
  aspect_ = ScreenSize().x / ScreenSize().y;
  // Init also snaps the actual orbit, so the view opens in its framing; SetInitial sets only the
  // goal and lets the mover ease to it.
  mover->Init(point, InitialDistance(), data_.InitialPolar, data_.InitialAzimuth, data_.Fov,
              data_.FovCenter);
}

float GarageCarView::InitialDistance() const {
  const glm::vec2 screen = ScreenSize();
  const float aspect = screen.x / screen.y;
  if (data_.MinAspect <= 0 || aspect >= data_.MinAspect) return data_.InitialDistance;
  return data_.InitialDistance * data_.MinAspect / aspect;
}

void GarageCarView::OnEnable() {
  SetInitial();
}

void GarageCarView::SetInitial() {
  GarageCameraMover* mover = cameraMover.get();
  if (!mover) return;
  const glm::vec3 point = pointOfInterest.get() ? pointOfInterest->Position() : mover->desiredPoi;
  aspect_ = ScreenSize().x / ScreenSize().y;
  mover->SetDesired(point, InitialDistance(), data_.InitialPolar, data_.Fov, data_.FovCenter);
}

void GarageCarView::Update() {
  // The ratio is compared exactly, as an unchanged window gives the same value again. With
  // MinAspect at 0 the distance does not depend on the screen, so there is nothing to follow.
  if (data_.MinAspect > 0 && ScreenSize().x / ScreenSize().y != aspect_) SetInitial();
  const float turn = FrameTime() * data_.RotationSpeed;
  if (SceneObject* p = podium.get()) {
    TurnAboutOwnUp(*p, turn);
  } else if (GarageCameraMover* mover = cameraMover.get()) {
    // This angle grows turn after turn; the mover folds it back at the next SetDesired that takes
    // an azimuth.
    mover->desiredAzimuth += turn;
  }
}

// --- GarageFreeViewCameraController ---

void GarageFreeViewCameraController::Awake() {
  DependencyInjector::InjectObject(*this);
  // The environment is looked up before Restart, which reads the mover's azimuth through it.
  environment_ = envManager->GetAbstractGarageEnvironment();
  Restart();
}

void GarageFreeViewCameraController::OnEnable() {
  Restart();
}

// In customization the orbit takes over the azimuth the mover is heading for, so that the camera
// does not swing when the player gets control. Tilt and distance go back to their initial values
// in both modes.
void GarageFreeViewCameraController::Restart() {
  input_ = New<InputWrapper>();
  polar = polarInitial;
  GarageCameraMover* mover = environment_.get() ? environment_->cameraMover.get() : nullptr;
  azimuth = customization && mover ? mover->desiredAzimuth : azimuthInitial;
  distance = distanceInitial;
}

void GarageFreeViewCameraController::Update() {
  if (!input_) return;
  input_->Update();
  const glm::vec2 screen = ScreenSize();
  const glm::vec3 gyro = input_->Gyro();
  // Drag counts as a share of the screen, whatever its resolution: 480 pixels of 1920 give 0.25,
  // which is 30 degrees at azimuthSpeed 120.
  const float h = input_->Dx() / screen.x + gyro.x;
  const float v = input_->Dy() / screen.y + gyro.y;
  if (customization) {
    azimuth += h * azimuthSpeed;
  } else {
    azimuth = std::clamp(azimuth - h * azimuthSpeed, azimuthMin, azimuthMax);
  }
  // Zoom counts in shares of the screen diagonal: half a diagonal brings the camera 3 closer at
  // distanceSpeed 6.
  distance -= input_->Dz() / std::sqrt(screen.x * screen.x + screen.y * screen.y) * distanceSpeed;
  polar = std::clamp(polar - v * polarSpeed, polarMin, polarMax);
  // A pinch may go a little past the limits; released, it springs back.
  const float rubber = input_->IsZoomGesture() ? distanceRubber : 0;
  // With the defaults a pinch reaches 4.2 or 11. On release the value jumps back to 5.2 or 10, and
  // the mover's easing turns that jump into a glide.
  distance = std::clamp(distance, distanceMin - rubber, distanceMax + rubber);
  AbstractGarageEnvironment* env = environment_.get();
  GarageCameraMover* mover = env ? env->cameraMover.get() : nullptr;
  if (!mover) return;
  const glm::vec3 point =
      env->pointOfInterest.get() ? env->pointOfInterest->Position() : mover->desiredPoi;
  // UpdateDesired leaves the azimuth unfolded, so the camera follows the way it was dragged. If a
  // fast drag led it by 200 degrees, SetDesired would send it 160 degrees the other way.
  mover->UpdateDesired(point, distance, polar, azimuth, fov, fovCenter);
}

// --- GaragePodiumRotator ---

void GaragePodiumRotator::Start() {
  DependencyInjector::InjectObject(*this);
  input_ = New<InputWrapper>();
  if (AbstractGarageEnvironment* env = garageManager->GetAbstractGarageEnvironment())
    podium_ = env->podium.get();
}

void GaragePodiumRotator::Update() {
  if (!input_) return;
  input_->Update();
  const float dt = FrameTime();
  // The frame time smoothed over a few frames, so that one slow frame does not fling the car.
  smoothDeltaTime_ = smoothDeltaTime_ == 0 ? dt : smoothDeltaTime_ + (dt - smoothDeltaTime_) * 0.2f;
  const float g = Options::IsGyroscopeEnabled() ? input_->Gyro().x : 0;
  // Drag changes the speed, not the angle, so the podium goes on turning after the finger lifts.
  podiumRotationSpeed -= podiumRotationSpeedFactor * (input_->Dx() / ScreenSize().x - g / 5);
  if (SceneObject* p = podium_.get()) TurnAboutOwnUp(*p, podiumRotationSpeed * smoothDeltaTime_);
  // Raising the factor to the frame time makes the slowdown independent of frame rate: at 0.08,
  // two steps of half a second leave 0.283 * 0.283, the same 0.08 as one step of a second.
  podiumRotationSpeed *= std::pow(podiumRotationFrictionFactor, smoothDeltaTime_);
}

// --- ScreenCameraConfigurator ---

void ScreenCameraConfigurator::Start() {
  Init();
  init_ = true;
}

void ScreenCameraConfigurator::OnEnable() {
  // Start does the first Init; an enable that comes before it is ignored, later ones apply the
  // framing again.
  if (init_) Init();
}

void ScreenCameraConfigurator::Init() {
  // The asset is read once, so changing `settings` after the first Init has no effect.
  if (!loaded_) {
    data_ = GarageCarSettings::Load(settings);
    loaded_ = true;
  }
  DependencyInjector::InjectObject(*this);
  auto* garage = _environment->GetGarageEnvironment<GarageEnvironment>();
  GarageCameraMover* mover = garage ? garage->cameraMover.get() : nullptr;
  if (!mover) return;
  mover->SetDesired(data_.InitialDistance, data_.InitialPolar, data_.Fov, data_.FovCenter);
}

// --- CustomizationCameraPlacer ---

void CustomizationCameraPlacer::OnEnable() {
  SetCameraPosition();
}

void CustomizationCameraPlacer::SetCameraPosition() {
  DependencyInjector::InjectObject(*this);
  AbstractGarageEnvironment* env = environmentManager->GetAbstractGarageEnvironment();
  if (!env) return;
  // The default view would go on turning the podium or the azimuth and spoil the fixed framing.
  if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(false);
  GarageCameraMover* mover = env->cameraMover.get();
  SceneObject* self = GameObject();
  if (!mover || !self) return;
  // The placer speaks in the car's own frame (x to its right, z forward; azimuth 0 looks at its
  // left side, 90 at its front), and the car stands turned on its podium.
  glm::vec3 origin(0);
  // The fallback angle serves when no car stands yet, or when its forward axis is vertical and
  // gives no heading. Otherwise atan2(x, z) makes a car facing +z 0 degrees and one facing +x 90.
  float yaw = env->initialCarAngle;
  if (CarGarage* car = env->CurrentCar(); car && car->GameObject()) {
    const SceneObject& object = *car->GameObject();
    origin = {object.Position().x, 0, object.Position().z};
    const glm::vec3 forward = object.Forward();
    if (forward.x != 0 || forward.z != 0) yaw = glm::degrees(std::atan2(forward.x, forward.z));
  }
  const glm::vec3 point =
      origin + glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * self->LocalPosition();
  // Yaw and azimuth turn the same way about the up axis, so they add: a part seen from azimuth 90
  // on a car turned by 30 is viewed from 120.
  mover->SetDesired(point, cameraDistance, cameraPolar, cameraAzimuth + yaw);
}
