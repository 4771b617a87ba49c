#pragma once
// A race car's flames: exhaust flames at gear shifts (`VfxGearUp`, played by the car's `CarVfx`
// of `car_scene/looks/car_vfx.h`)
// and nitro flames that burn while the car's nitro does (`VfxNitro`); brake parts that
// steer with their wheel without spinning with it (`PreventRotation`); and the driver figure's
// hands on the wheel and wandering head (`DriverAnimationController`).

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class ParticleSystem;
struct ClipState;
class SceneObject;

// Exhaust flames at one exhaust point: the start emitters burst while the car stands at the line,
// the in-race emitters at shifts once it is under way.
class VfxGearUp : public Component {
  REFLECTED;

 public:
  // Particle systems, by path below this object.
  std::vector<std::string> emittersOnStart, emittersInRace;

  void PlayOnStart();
  void PlayInRace();
  void StopAllEmitters();

 private:
  std::vector<ParticleSystem*> Find(const std::vector<std::string>& paths) const;
};

// Nitro flames: the emitters play while the car's nitro is on.
class VfxNitro : public Component {
  REFLECTED;

 public:
  // Particle systems, by path below this object.
  std::vector<std::string> emitters;

  // How the flames learn whether the nitro burns; set by the car that places them.
  void Init(std::function<bool()> nitroActive) { nitroActive_ = std::move(nitroActive); }
  void Update() override;
  bool EffectEnabled() const { return effectEnabled_; }

 private:
  std::function<bool()> nitroActive_;
  bool effectEnabled_ = false;
};

// Specks of wind rushing past a fast car: emitters placed `distance` metres ahead of the car on
// the ground, emitting nothing up to `cutoutSpeedMin` km/h and `emitterMaxIntensity` particles
// a second from `cutoutSpeedMax` on.
class VfxWind : public Component {
  REFLECTED;

 public:
  // Particle systems, by path below this object; looked up once, when the wind starts.
  std::vector<std::string> emitters;
  float cutoutSpeedMin = 50;
  float cutoutSpeedMax = 150;
  float emitterMaxIntensity = 100;
  float distance = 50;

  // The car's speed in km/h and its object; set by the car that places the wind.
  void Init(std::function<float()> speedKmh, SceneObject* car);
  void Start() override;
  void LateUpdate() override;
  // The emitters' rate at a speed.
  float Intensity(float speedKmh) const;

 private:
  std::function<float()> speed_;
  Ref<SceneObject> car_;
  std::vector<Ref<ParticleSystem>> systems_;
};

// Keeps an object below a spinning wheel locator (a brake calliper) turned with the wheel's
// steering but not with its spin.
// The turn matters only once the part is seen: each frame marks it due, and it is worked out
// when a camera next begins to draw, so a frame that draws nothing costs nothing.
class PreventRotation : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> wheelLocator;

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  // Turns the part now if a frame has passed since it was last turned.
  void TurnIfDue();

 private:
  void Turn();

  bool due_ = false;
  glm::quat cachedLocalRotation_{1, 0, 0, 0};
  // What the last turn was worked out from: while neither the object's nor the locator's
  // transform has moved since, the turn it set still holds.
  const SceneObject* turnedBy_ = nullptr;
  uint64_t objectVersion_ = 0;
  uint64_t locatorVersion_ = 0;
};

// The driver figure in a race car: poses its "Steer" clip (normalised time 0 full left, 1 full
// right) from the car's steering on a drift car, or from noise that grows with speed on a drag
// car, and turns its head with the same noise and against the steering. The pose is only ever
// seen: each frame marks it due and it is taken when a camera next begins to draw, from the
// game time and the car's speed and steering at that moment.
class DriverAnimationController : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> head;
  bool Drift = false;  // set by a drift car: the hands follow its steering

  // The car's speed in km/h and its steering (-1..1); set by the car that seats the driver.
  void Init(std::function<float()> speedKmh, std::function<float()> steer);
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  // Poses the figure now if a frame has passed since it was last posed.
  void PoseIfDue();
  // Poses the figure once from the "Steer" clip at `time`, leaving the state disabled.
  void Sample(float time);

  // The steering value at a game time for a speed and the car's own steering.
  float SteerValue(double gameTime, float speedKmh, float carSteer) const;
  // The head's local Euler angles (degrees) at a game time for a steering value.
  static glm::vec3 HeadEuler(double gameTime, float steer);
  ClipState* SteerState() const { return steerState_; }

 private:
  std::function<float()> speed_, steer_;
  ClipState* steerState_ = nullptr;
  bool due_ = false;
};
