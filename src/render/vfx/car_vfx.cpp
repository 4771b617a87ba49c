/*
 * Runs a car's exhaust, nitro and wind particles, keeps a part from spinning with its wheel, and
 * poses the driver. Live car data comes through functions handed to `Init`; one that is not set
 * counts as nitro off, speed 0 or steering 0. `PreventRotation` and `DriverAnimationController`
 * only mark themselves due each frame and do their work once, when a camera next begins to draw.
 */
#include "render/vfx/car_vfx.h"

#include <algorithm>

#include "engine/camera/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/noise.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(VfxGearUp, Component, FIELD(emittersOnStart), FIELD(emittersInRace));
REFLECT(VfxWind, Component, FIELD(emitters), FIELD(cutoutSpeedMin), FIELD(cutoutSpeedMax),
        FIELD(emitterMaxIntensity), FIELD(distance));
REFLECT(VfxNitro, Component, FIELD(emitters));
REFLECT(PreventRotation, Component, FIELD(wheelLocator));
REFLECT(DriverAnimationController, Component, OPTIONAL(head), FIELD(Drift));

namespace {

// An empty path means the object itself. Paths that lead to no object or no particle system are
// skipped silently, so the result can be shorter than the list.
std::vector<ParticleSystem*> Systems(SceneObject* self, const std::vector<std::string>& paths) {
  std::vector<ParticleSystem*> out;
  for (const std::string& p : paths) {
    SceneObject* o = p.empty() ? self : self->Find(p);
    if (ParticleSystem* s = o ? o->GetComponent<ParticleSystem>() : nullptr) out.push_back(s);
  }
  return out;
}

}  // namespace

// Looked up afresh on each call, so changes to the path lists or to the objects below take effect
// at once.
std::vector<ParticleSystem*> VfxGearUp::Find(const std::vector<std::string>& paths) const {
  return Systems(GameObject(), paths);
}

void VfxGearUp::PlayOnStart() {
  for (ParticleSystem* s : Find(emittersOnStart)) s->Play();
}

void VfxGearUp::PlayInRace() {
  for (ParticleSystem* s : Find(emittersInRace)) s->Play();
}

void VfxGearUp::StopAllEmitters() {
  for (ParticleSystem* s : Find(emittersOnStart)) s->Stop();
  for (ParticleSystem* s : Find(emittersInRace)) s->Stop();
}

void VfxNitro::Update() {
  bool on = nitroActive_ && nitroActive_();
  // Acts only when the state changes; otherwise `Play` or `Stop` would be called on every emitter
  // each frame.
  if (on == effectEnabled_) return;
  effectEnabled_ = on;
  for (ParticleSystem* s : Systems(GameObject(), emitters)) on ? s->Play() : s->Stop();
}

void VfxWind::Init(std::function<float()> speedKmh, SceneObject* car) {
  speed_ = std::move(speedKmh);
  car_ = car;
}

void VfxWind::Start() {
  // Without a car from `Init`, the top of this object's hierarchy is followed.
  if (!car_.get()) car_ = GameObject()->Root();
  systems_.clear();
  for (ParticleSystem* s : Systems(GameObject(), emitters)) {
    systems_.emplace_back(s);
    // The emitters play from the start; `LateUpdate` controls what is seen through their rate
    // alone.
    s->Play();
  }
}

// Linear between the two speeds: with the defaults 75 km/h gives 25 and 100 km/h gives 50. When
// the limits are equal or reversed it becomes a step at `cutoutSpeedMax`, which avoids dividing by
// zero.
float VfxWind::Intensity(float speedKmh) const {
  float span = cutoutSpeedMax - cutoutSpeedMin;
  float k = span > 0 ? std::clamp((speedKmh - cutoutSpeedMin) / span, 0.0f, 1.0f)
                     : (speedKmh >= cutoutSpeedMax ? 1.0f : 0.0f);
  return k * emitterMaxIntensity;
}

void VfxWind::LateUpdate() {
  SceneObject* car = car_.get();
  if (!car) return;
  glm::vec3 p = car->Position();
  // Ahead means along world +x, whichever way the car faces, and the height is 0 rather than the
  // car's.
  GameObject()->SetPosition({p.x + distance, 0, p.z});
  float rate = Intensity(speed_ ? speed_() : 0.0f);
  for (const Ref<ParticleSystem>& s : systems_) {
    if (ParticleSystem* system = s.get()) system->emissionRate = rate;
  }
}

void PreventRotation::Start() {
  // The part's own rotation at the start, applied beneath each later turn so that its mounting
  // angle is kept.
  cachedLocalRotation_ = GameObject()->LocalRotation();
}

void PreventRotation::LateUpdate() {
  due_ = true;
}

void PreventRotation::OnEnable() {
  Camera::AnyCameraDrawing() += {this, &PreventRotation::TurnIfDue};
}

void PreventRotation::OnDisable() {
  Camera::AnyCameraDrawing() -= {this, &PreventRotation::TurnIfDue};
  due_ = false;
}

void PreventRotation::TurnIfDue() {
  if (!due_) return;
  due_ = false;
  Turn();
}

void PreventRotation::Turn() {
  SceneObject* locator = wheelLocator.get();
  if (!locator) return;
  SceneObject* self = GameObject();
  if (locator == turnedBy_ && self->TransformVersion() == objectVersion_ &&
      locator->TransformVersion() == locatorVersion_) {
    return;
  }
  static const glm::vec3 up(0, 1, 0);
  // A quarter turn back from facing along the axle.
  static const glm::quat quarterBack = glm::angleAxis(glm::radians(-90.0f), up);
  const glm::quat locatorRotation = locator->Rotation();
  // Spinning about the axle leaves this axis where it is while steering moves it, so a heading
  // built from it has no spin.
  const glm::vec3 right = locatorRotation * glm::vec3(1, 0, 0);
  if (glm::length(right) < 1e-6f) return;
  // Facing along the axle, then a quarter turn back: the wheel's heading with its steering,
  // without its spin. The parts sit below the locator, so its rotation is usually the
  // parent's too and the walk up the hierarchy is done once.
  const glm::quat world = glm::quatLookAtLH(glm::normalize(right), up) * quarterBack;
  glm::quat local = world;
  if (SceneObject* parent = self->Parent()) {
    const glm::quat parentRotation = parent == locator ? locatorRotation : parent->Rotation();
    local = glm::inverse(parentRotation) * world;
  }
  self->SetLocalRotation(glm::normalize(local) * cachedLocalRotation_);
  turnedBy_ = locator;
  // Read after the rotation is set, so this turn's own change does not count as a move at the next
  // check.
  objectVersion_ = self->TransformVersion();
  locatorVersion_ = locator->TransformVersion();
}

void DriverAnimationController::Init(std::function<float()> speedKmh,
                                     std::function<float()> steer) {
  speed_ = std::move(speedKmh);
  steer_ = std::move(steer);
}

// With no player or no "Steer" state the pointer stays null and `Sample` does nothing.
void DriverAnimationController::Awake() {
  ClipPlayer* player = GameObject()->GetComponent<ClipPlayer>();
  steerState_ = player ? player->State("Steer") : nullptr;
  // Only ever posed, never played.
  if (steerState_) steerState_->speed = 0;
}

void DriverAnimationController::Sample(float time) {
  ClipPlayer* player = GameObject()->GetComponent<ClipPlayer>();
  if (!steerState_ || !player) return;
  steerState_->time = time;
  // Enabled at full weight only around the `Sample` call, so the state adds nothing to the
  // player's blending at other times.
  steerState_->enabled = true;
  steerState_->weight = 1;
  player->Sample();
  steerState_->enabled = false;
}

// With `Drift` the car's steering passes through unchanged. Otherwise noise about its middle is
// scaled by speed, up to 300 km/h: a noise value of 0.7 gives 0.2 at 100 km/h and 0.6 from 300 on.
float DriverAnimationController::SteerValue(double gameTime, float speedKmh, float carSteer) const {
  if (Drift) return carSteer;
  float a = static_cast<float>(gameTime * 0.5);
  return (PerlinNoise(0, a) - 0.5f) * std::clamp(speedKmh * 0.01f, 0.0f, 3.0f);
}

// Each axis reads the noise along a different line, so the three do not sway in step. With the
// noise at 0.5 and steering 1 the result is (0, -10, -30).
glm::vec3 DriverAnimationController::HeadEuler(double gameTime, float steer) {
  float a = static_cast<float>(gameTime * 0.5);
  return {(PerlinNoise(0, a) - 0.5f) * 5, (PerlinNoise(a, a) - 0.5f) * 5 - 10 * steer,
          (PerlinNoise(a, 0) - 0.5f) * 40 - 30 * steer};
}

void DriverAnimationController::Update() {
  due_ = true;
}

void DriverAnimationController::OnEnable() {
  Camera::AnyCameraDrawing() += {this, &DriverAnimationController::PoseIfDue};
}

void DriverAnimationController::OnDisable() {
  Camera::AnyCameraDrawing() -= {this, &DriverAnimationController::PoseIfDue};
  // Drops a pending mark, so a later `PoseIfDue` does nothing until `Update` has run again.
  due_ = false;
}

void DriverAnimationController::PoseIfDue() {
  if (!due_) return;
  due_ = false;
  double t = Time::time();
  float c = SteerValue(t, speed_ ? speed_() : 0.0f, steer_ ? steer_() : 0.0f);
  // Steering -1..1 becomes clip time 0..1: -1 gives 0, straight ahead 0.5, and 1 gives 1.
  Sample((c + 1) / 2);
  // Uses the same steering value as the hands, and comes after the sampling so that the clip
  // cannot overwrite the head's angles.
  if (SceneObject* h = head.get()) h->SetLocalEuler(HeadEuler(t, c));
}
