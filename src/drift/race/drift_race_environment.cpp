/*
 * Moves the drift camera every frame and sets up and clears the scene's tutorial decoration and
 * environment sounds. LateUpdate picks the time step, Place moves the follow camera's object
 * towards a pose worked out from the car, and the brain is updated straight after. Methods such as
 * SetTrackingCar and EndRace move nothing themselves: they leave flags that the next Place reads,
 * with snap_ asking for a cut, ended_ and singlePlayerData_ choosing the shot and index_ the chase
 * distance.
 */
#include "drift/race/drift_race_environment.h"

#include <cmath>

#include "car_scene/car_drift_race.h"
#include "core/log.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/sounds/race_sounds.h"

REFLECT(DriftCameraController, Component, FIELD(camera), FIELD(followCamera), FIELD(brain),
        FIELD(positionDamping), FIELD(rotationDamping));
REFLECT(DriftRaceEnvironment, RaceEnvironment, FIELD(driftCameraController), FIELD(ambienceSound));

namespace {

// Null without settings or a profile; callers then use the first camera and store nothing.
CrossSessionData* Cross(Settings* settings) {
  if (!settings || !settings->Profile()) return nullptr;
  return settings->Profile()->CrossSessionData.get();
}

// Depth first, the object itself before its children, so the first match in that order wins.
SceneObject* FindTagged(SceneObject* o, std::string_view tag) {
  if (o->Tag() == tag) return o;
  for (const Ptr<SceneObject>& child : o->Children()) {
    if (SceneObject* found = FindTagged(child.get(), tag)) return found;
  }
  return nullptr;
}

}  // namespace

// ---- DriftCameraController ----

void DriftCameraController::Start() {
  if (followCameras.empty()) {
    // Close, middle and far chase positions.
    followCameras = {{{0, 1.9f, -5.2f}, {0, 0.9f, 2.5f}, 62},
                     {{0, 2.6f, -7.5f}, {0, 1.0f, 2.5f}, 58},
                     {{0, 4.2f, -11}, {0, 0.8f, 3}, 55}};
  }
  // Has to follow the filling of the list: against an empty list the count is 1, and a stored
  // index of 2 would be reset to 0 in the profile.
  ActivateFollowCamera();
  if (CameraBrain* b = brain.get()) {
    // LateUpdate calls the brain itself, after Place. SetIgnoreTimeScale may have run before
    // Start, so its value is handed on here.
    b->manualUpdate = true;
    b->ignoreTimeScale = ignoreTimeScale_;
  }
}

CameraBrain* DriftCameraController::Brain() const {
  return brain.get();
}

void DriftCameraController::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  if (CameraBrain* b = brain.get()) b->ignoreTimeScale = ignore;
}

int DriftCameraController::CameraIndex() const {
  const int count = static_cast<int>(std::max<size_t>(1, followCameras.size()));
  CrossSessionData* cross = Cross(settings.get());
  if (!cross) return 0;
  int i = cross->DriftCameraIndex();
  if (i < 0 || i >= count) {
    i = 0;
    cross->SetDriftCameraIndex(0);
  }
  return i;
}

void DriftCameraController::NextCamera() {
  // At least 1, so the modulo below cannot divide by zero. With three cameras the stored index
  // runs 0, 1, 2, 0.
  const int count = static_cast<int>(std::max<size_t>(1, followCameras.size()));
  if (CrossSessionData* cross = Cross(settings.get()))
    cross->SetDriftCameraIndex((CameraIndex() + 1) % count);
  ActivateFollowCamera();
}

void DriftCameraController::ActivateFollowCamera() {
  // A copy for Place to use: a changed stored index shows only after this call.
  index_ = CameraIndex();
}

void DriftCameraController::SetActiveForFollowCameras(bool active) {
  VirtualCamera* cam = followCamera.get();
  // A call that changes nothing must not raise snap_, which would turn a glide into a cut.
  if (!cam || cam->Enabled() == active) return;
  cam->SetEnabled(active);
  if (active) snap_ = true;
}

void DriftCameraController::ResetCurrentCameraPosition() {
  snap_ = true;
}

void DriftCameraController::SetTrackingCar(CarDriftRace* car) {
  SetActiveForFollowCameras(false);
  trackingCar_ = car;
  ended_ = false;
  // Falls back to false with every new car, so SetSinglePlayerData has to be called after this
  // method, or reversing gives the rear shot.
  singlePlayerData_ = false;
  rearShot_ = false;
  ResetCurrentCameraPosition();
  SetActiveForFollowCameras(true);
  ActivateFollowCamera();
}

void DriftCameraController::TeleportCameraToCarLocation() {
  snap_ = true;
}

void DriftCameraController::EndRace() {
  ended_ = true;
  if (CarDriftRace* car = trackingCar_.get()) {
    const glm::vec3 f = car->Forward();
    // Half a turn from the heading starts the orbit behind the car: facing +z gives atan2(0, 1) +
    // pi = pi, which places the camera at z - 8.
    endAngle_ = std::atan2(f.x, f.z) + 3.14159265f;
  }
}

void DriftCameraController::LateUpdate() {
  Runtime* runtime = Runtime::Current();
  // Without a runtime the step is 0, and the camera holds still unless a cut is pending.
  const double dt =
      runtime ? (ignoreTimeScale_ ? runtime->UnscaledDeltaTime() : runtime->DeltaTime()) : 0.0;
  Place(static_cast<float>(dt));
  // The brain reads the follow camera where it stands this frame.
  if (CameraBrain* b = brain.get()) b->ManualUpdate();
}

void DriftCameraController::Place(float dt) {
  CarDriftRace* car = trackingCar_.get();
  VirtualCamera* cam = followCamera.get();
  SceneObject* car_object = car ? car->GameObject() : nullptr;
  // Returning here leaves snap_ set, so a requested cut waits until both car and camera exist.
  if (!car_object || !cam || !cam->GameObject() || followCameras.empty()) return;
  SceneObject* view = cam->GameObject();
  const glm::vec3 at = car_object->Position();
  glm::vec3 target, look;
  // The orbit and the rear shot keep the first camera's field of view; only the chase branch
  // replaces it.
  float fov = followCameras[0].fieldOfView;
  const bool rear = !ended_ && !singlePlayerData_ && car->Gear() < 0;
  // The cut to and from the rear shot is a cut, not a glide.
  if (rear != rearShot_) snap_ = true;
  rearShot_ = rear;
  if (ended_) {
    // A quarter radian per second, about 25 seconds for a full circle.
    endAngle_ += dt * 0.25f;
    target = at + glm::vec3(std::sin(endAngle_) * 8, 3.0f, std::cos(endAngle_) * 8);
    look = at + glm::vec3(0, 0.8f, 0);
  } else if (rear) {
    // In front of the car, looking back along it at what it reverses into.
    glm::vec3 heading = car->Forward();
    heading.y = 0;
    // A car pointing straight up or down has no flat heading to normalize, so the world's z axis
    // stands in.
    heading = glm::length(heading) < 1e-3f ? glm::vec3(0, 0, 1) : glm::normalize(heading);
    target = at + heading * 6.0f + glm::vec3(0, 2.2f, 0);
    look = at + glm::vec3(0, 0.8f, 0) - heading * 2.0f;
  } else {
    const DriftFollowCamera& f = followCameras[static_cast<size_t>(index_) % followCameras.size()];
    // The camera follows the direction of travel more than the heading, so a slide shows.
    glm::vec3 heading = car->Forward();
    heading.y = 0;
    glm::vec3 travel = car->Body ? car->Body->Velocity() : glm::vec3(0);
    travel.y = 0;
    // At 3 m/s or less the velocity's direction is too unsteady to steer by. Above that, a car
    // facing +z and sliding towards +x gives (0.6, 0, 1), about 31 degrees off its nose.
    // Travelling straight backwards still leaves 0.4 of the heading, so the camera does not swing
    // round to the front.
    if (glm::length(travel) > 3) heading = glm::normalize(heading) + glm::normalize(travel) * 0.6f;
    if (glm::length(heading) < 1e-3f) heading = {0, 0, 1};
    heading = glm::normalize(heading);
    const glm::vec3 right(heading.z, 0, -heading.x);
    target = at + right * f.offset.x + glm::vec3(0, f.offset.y, 0) + heading * f.offset.z;
    look = at + glm::vec3(0, f.lookAt.y, 0) + heading * f.lookAt.z;
    fov = f.fieldOfView;
  }
  // Exponential damping makes the glide independent of the frame rate: at 6 per second and 60
  // frames a second, each frame closes about 9.5% of the gap.
  const float k = snap_ ? 1.0f : 1.0f - std::exp(-positionDamping * dt);
  const glm::vec3 p = view->Position() + (target - view->Position()) * k;
  view->SetPosition(p);
  // Measured from the damped position, not from the target, so the view aims at the look point
  // even while the camera lags.
  const glm::vec3 dir = look - p;
  if (glm::length(dir) > 1e-3f) {
    const glm::quat want = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
    const float r = snap_ ? 1.0f : 1.0f - std::exp(-rotationDamping * dt);
    view->SetRotation(glm::slerp(view->Rotation(), want, r));
  }
  cam->fieldOfView = fov;
  // Cleared only now, because position and rotation both have to cut in the same frame.
  snap_ = false;
}

// ---- DriftRaceEnvironment ----

DriftRaceEnvironment* DriftRaceEnvironment::Find() {
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const auto& root : scene->Roots()) {
    if (!root) continue;
    if (auto* env = root->GetComponentInChildren<DriftRaceEnvironment>(true)) return env;
  }
  return nullptr;
}

void DriftRaceEnvironment::Init(DriftRaceTracker* tracker) {
  PlayerCar = nullptr;
  // The decoration and the sounds belong to the whole scene: the track's crowds stand under
  // the generated track, not under this environment.
  std::vector<SceneObject*> roots;
  // Without a scene, the search is limited to the hierarchy this object stands in.
  if (Scene* scene = GameObject() ? GameObject()->GetScene() : nullptr) {
    for (const Ptr<SceneObject>& root : scene->Roots())
      if (root) roots.push_back(root.get());
  } else if (GameObject()) {
    roots.push_back(GameObject()->Root());
  }
  tutorialEnvironmentRoot_ = nullptr;
  for (SceneObject* root : roots)
    if (!tutorialEnvironmentRoot_)
      tutorialEnvironmentRoot_ = FindTagged(root, "DriftTutorialEnvironment");
  // Starts hidden in every race; whoever wants the decoration switches it on after Init.
  SetActiveTutorialEnvironment(false);
  // Emptied first, so a second Init does not list a sound twice.
  environmentSounds_.clear();
  for (SceneObject* root : roots) {
    for (DriftEnvironmentSound* s : root->GetComponentsInChildren<DriftEnvironmentSound>()) {
      environmentSounds_.push_back(s);
      s->Init(tracker);
    }
  }
}

void DriftRaceEnvironment::SetActiveTutorialEnvironment(bool active) {
  // A track without a tutorial environment runs the tutorial on the bare track.
  if (active && !tutorialEnvironmentRoot_.get())
    Log::Warning("The track has no tutorial environment (DriftTutorialEnvironment)");
  if (SceneObject* o = tutorialEnvironmentRoot_.get()) o->SetActive(active);
}

void DriftRaceEnvironment::PlayIntro(Callback<> onCompleted) {
  RaceEnvironment::PlayIntro({{this, [this, onCompleted] {
                                 // Started before onCompleted fires, so the ambience is already on
                                 // when the race carries on.
                                 ambienceSound->Play();
                                 onCompleted.Fire();
                               }}});
}

void DriftRaceEnvironment::Clear() {
  PlayerCar = nullptr;
  if (RaceAmbienceSound* a = ambienceSound.get()) Destroy(a);
  ambienceSound = nullptr;
  for (const Ref<DriftEnvironmentSound>& s : environmentSounds_) {
    if (DriftEnvironmentSound* sound = s.get()) sound->Clear();
  }
  environmentSounds_.clear();
}
