#pragma once
// Particle smoke of a wheel that slides.
//
// `DriftSmoke` follows a physics wheel's skid: its rate systems emit in proportion to the skid
// for each metre the wheel covers, so a car that spins its wheels standing still raises no
// cloud in front of the camera and the controls; the alpha of its colour systems rises while
// the wheel skids hard and falls back (never below 0.1) once it grips, one step per fixed step. The
// object points along the smoke's velocity, the way the tyre throws it. The smoke reads the skid on
// a scale of 0..2, hard above 1: twice the physics' skid volume, which is 0 (silent) to 1 (loud).
//
// `WheelSmoke` shapes the particles of a system at a wheel: none stays inside the tyre or below
// the ground, and young ones are dragged round the spinning tyre before the car leaves them
// behind.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"

class SceneObject;
namespace vehicle {
class Vehicle;
}

// One wheel of a physics car. `car` gives the car (null while there is none).
struct PhysicsWheelSource {
  std::function<vehicle::Vehicle*()> car;
  int wheel = 0;

  vehicle::Vehicle* Car() const { return car ? car() : nullptr; }
  float SkidVolume() const;
  float AngularVelocity() const;
  // The speed over the ground of the tyre's surface where it touches the road: the wheel's own
  // motion less its spin. Zero without a car.
  glm::vec3 SmokeVelocity() const;
};

class DriftSmoke : public Component {
  REFLECTED;

 public:
  // The smallest smoke alpha, and the one at start.
  static constexpr float kMinAlpha = 0.1f;
  // The smoke's skid for a physics skid volume.
  static constexpr float kSkidScale = 2.0f;
  float colorAlphaStep = 0.02f;
  // Systems whose emission follows the skid volume, and those whose alpha follows the skid: in
  // data, paths of objects below this one ("" is the object itself).
  std::vector<std::string> rateParticlesSystems;
  std::vector<std::string> colorParticlesSystems;

  void Init(PhysicsWheelSource wheel);

  void FixedUpdate() override;
  void Update() override;

  // One fixed step of the alpha, and one frame of emission, colour and direction, for a skid on
  // the smoke's scale (what the updates do with the wheel's values).
  void StepAlpha(float skid);
  void Apply(float skid, const glm::vec3& smokeVelocity);
  float ColorMultiplyer() const { return curColorMultiplyer_; }

 private:
  PhysicsWheelSource wheel_;
  bool initialized_ = false;
  std::vector<Ref<ParticleSystem>> rateSystems_, colorSystems_;
  std::vector<float> startEmissionRates_;
  std::vector<glm::vec4> startColors_;
  float curColorMultiplyer_ = 0;
};

class WheelSmoke : public Component {
  REFLECTED;

 public:
  // `car` is the car's object (null: the smoke's own object stands in for it).
  void Init(SceneObject* car, float wheelRadius, float wheelWidth, PhysicsWheelSource wheel);

  void OnEnable() override;
  void LateUpdate() override;

  // One frame of shaping for the particles of `system` emitted at `emitter`, in place.
  void Shape(std::vector<Particle>& particles, const glm::vec3& emitter, const glm::quat& rotation,
             float dt);

  float Radius() const { return radius_; }
  float HalfWidth() const { return halfWidth_; }

 private:
  Ref<ParticleSystem> system_;
  std::vector<Particle> buffer_;
  float radius_ = 0.25f;
  float halfWidth_ = 0.1f;
  Ref<SceneObject> carTransform_;
  PhysicsWheelSource wheel_;
  Random random_;
};
