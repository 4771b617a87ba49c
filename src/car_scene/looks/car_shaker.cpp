/*
 * Adds visible motion on top of the physics by moving locators; the rigidbody is read but not
 * written. CarShaker::Awake builds both helpers from the car's geometry, and the Shaker
 * constructor also puts a WheelTrill on the right-hand wheels. In Update the body goes before the
 * lights, because the lights read the rotation the body locator has just been given. WheelTrill
 * runs by itself in LateUpdate with its own distance count. Without a CarGeometry the CarShaker
 * does nothing.
 */
#include "car_scene/looks/car_shaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(WheelTrill, Component, FIELD(period), FIELD(probability), FIELD(maxAmplitude),
        FIELD(velocityKoef));
REFLECT(CarShaker, Component, FIELD(xMaxRotateAmplitude), FIELD(yMaxAmplitude),
        FIELD(wheelTrillPeriod), FIELD(wheelTrillProbability), FIELD(wheelTrillMaxAmplitude),
        FIELD(wheelTrillVelocityKoef));

// --- WheelTrill ---

void WheelTrill::Start() {
  SceneObject* self = GameObject();
  body_ = self->GetComponentInParent<Rigidbody>();
  if (!body_) return;
  // Adding this offset to the distance makes front and rear wheels reach the same phase at the
  // same place on the road, not at the same moment.
  const glm::vec3 offset = self->Position() - body_->GameObject()->Position();
  // Signed: positive for a wheel ahead of the body's origin.
  distanceToRoot_ = glm::dot(offset, body_->GameObject()->Forward());
}

// Below one period the whole part is 0 and nothing is rolled. Past it, each call rolls again, and
// a successful roll keeps the wheel down: at probability 85, about 85 calls in 100 return no hop.
// A zero period makes fmod return not-a-number, which also takes the rolling branch.
glm::vec3 WheelTrill::OffsetFor(float d, float speed, float timeScale) {
  const float a = std::fmod(d, period);
  const float whole = std::trunc(d - a);
  if (whole != 0 || !std::isfinite(d - a)) {
    lastSegmentResult_ = probability >= random_.Range(0, 100);
    if (lastSegmentResult_) return glm::vec3(0);
  } else if (lastSegmentResult_) {
    return glm::vec3(0);
  }
  // The height limit grows with speed: with the defaults, 50 m/s gives 0.03 * 0.35 = 0.0105, and
  // the full 0.03 comes at about 143 m/s. The clamp cuts off the negative half of the tangent, so
  // a hop only lifts the wheel.
  const float limit = maxAmplitude * std::min(speed * velocityKoef, 1.0f);
  return {0, timeScale * std::clamp(std::tan(d), 0.0f, limit), 0};
}

void WheelTrill::LateUpdate() {
  if (!body_) return;
  const glm::vec3 velocity = body_->Velocity();
  // Reversing adds to the distance just as driving forward does, while sideways sliding adds
  // nothing. The hop height uses the full speed instead.
  const float forward = std::abs(glm::dot(velocity, body_->GameObject()->Forward()));
  distance_ += forward * static_cast<float>(Time::deltaTime());
  const glm::vec3 hop = OffsetFor(distance_ + distanceToRoot_, glm::length(velocity),
                                  static_cast<float>(Time::timeScale()));
  // The physics glue puts the wheel where its spring holds it each frame, and the hop rides on
  // that. A wheel that nothing has moved since the last hop has that hop taken off first, so
  // hops never add up.
  SceneObject* self = GameObject();
  const glm::vec3 at = self->LocalPosition();
  const glm::vec3 base = written_ && at == *written_ ? base_ : at;
  const glm::vec3 next = base + self->LocalRotation() * hop;
  self->SetLocalPosition(next);
  base_ = base;
  written_ = next;
}

// --- CarShaker ---

void CarShaker::Awake() {
  geometry_ = GetComponent<CarGeometry>();
  if (!geometry_) return;
  // The helpers copy the amplitudes and wheel settings here, so changing those fields after Awake
  // has no effect on them.
  playerShaker_.emplace(*geometry_, *this);
  playerLightShaker_.emplace(*geometry_);
}

void CarShaker::Update() {
  if (!geometry_) return;
  const float dt = static_cast<float>(Time::deltaTime());
  playerShaker_->Update(dt);
  playerLightShaker_->Update(dt);
}

void CarShaker::SetCarLightsPositionImmediately() {
  // Empty before Awake and on a car without geometry, so a call then does nothing.
  if (playerLightShaker_) playerLightShaker_->SetImmediately();
}

// --- CarShaker::Shaker ---

CarShaker::Shaker::Shaker(CarGeometry& geometry, const CarShaker& settings)
    : geometry_(&geometry),
      body_(geometry.GetComponent<Rigidbody>()),
      yMaxAmplitude_(settings.yMaxAmplitude),
      xMaxRotateAmplitude_(settings.xMaxRotateAmplitude) {
  for (Wheel* wheel : {geometry.WheelFrontRight(), geometry.WheelRearRight()}) {
    SceneObject* locator = wheel ? wheel->Locator() : nullptr;
    // A wheel that already has a WheelTrill keeps it with its own settings.
    if (!locator || locator->GetComponent<WheelTrill>()) continue;
    WheelTrill* trill = locator->AddComponent<WheelTrill>().get();
    trill->period = settings.wheelTrillPeriod;
    trill->probability = settings.wheelTrillProbability;
    trill->maxAmplitude = settings.wheelTrillMaxAmplitude;
    trill->velocityKoef = settings.wheelTrillVelocityKoef;
  }
  if (SceneObject* bodyLocator = geometry.bodyLocator.get())
    firstGeometryPos_ = geometry.GameObject()->Position() - bodyLocator->Position();
}

void CarShaker::Shaker::Update(float dt) {
  SceneObject* bodyLocator = geometry_->bodyLocator.get();
  if (!bodyLocator) return;
  // Without a rigidbody the speed and distance stay 0, which makes both the bounce and the rock 0.
  velocity_ = body_ ? glm::length(body_->Velocity()) : 0;
  distance_ += velocity_ * dt;
  // The amplitude halves with every 50 m/s (0.02 * 50 = 1), so the default 0.01 becomes 0.005
  // there. One full wave takes 2 * pi / 0.2, about 31 metres of travel.
  y_ = yMaxAmplitude_ * std::exp2(-VELOCITY_KOEF * velocity_) * std::sin(DISTANCE_KOEF * distance_);
  SceneObject* self = geometry_->GameObject();
  // Position and rotation are both rebuilt from the car's root each frame, so bounce and rock
  // never add up.
  bodyLocator->SetPosition(self->Position() - firstGeometryPos_ + self->Up() * y_);
  const float r1 = random_.Range(std::sin(distance_), std::cos(distance_));
  const float r2 = random_.Range(std::cos(distance_), std::sin(distance_));
  // In degrees: sine and cosine stay within -1 and 1, so neither tilt exceeds xMaxRotateAmplitude.
  const float rock = std::sin(velocity_) * xMaxRotateAmplitude_;
  const glm::quat turn(glm::radians(glm::vec3(rock * r1, 0, rock * r2)));
  bodyLocator->SetRotation(self->Rotation() * turn);
}

// --- CarShaker::LightShaker ---

CarShaker::LightShaker::LightShaker(CarGeometry& geometry) : geometry_(&geometry) {
  if (CarBodyComponents* parts = geometry.bodyComponents.get()) {
    lights_[0].locator = parts->frontLightLeftLocator.get();
    lights_[1].locator = parts->frontLightRightLocator.get();
    lights_[2].locator = parts->rearLightLocator.get();
  }
}

void CarShaker::LightShaker::Update(float dt) {
  // Each frame closes part of the remaining gap, about 8% at 60 frames a second, and all of it
  // once a frame lasts 0.2 s. In slow motion the lights stay where they are.
  if (Time::timeScale() >= 1) Shift(std::clamp(dt * 5, 0.0f, 1.0f));
}

void CarShaker::LightShaker::SetImmediately() {
  Shift(1);
}

// Takes the body's angle and the lights' rest positions together, once. The pose at that moment
// becomes the zero for every later shift. Without a body locator nothing is recorded and the next
// call tries again.
bool CarShaker::LightShaker::Record() {
  if (carBodyRx_) return true;
  SceneObject* bodyLocator = geometry_->bodyLocator.get();
  if (!bodyLocator) return false;
  carBodyRx_ = bodyLocator->Rotation().x;
  for (Light& light : lights_)
    if (light.locator) light.rest = light.locator->LocalPosition();
  return true;
}

// The x of a rotation quaternion is the sine of half the angle for a turn about x. From a level
// start, a nose lift of 1 degree gives about 0.0087 * 70 = 0.61.
void CarShaker::LightShaker::Shift(float fraction) {
  if (!Record()) return;
  // The nose lifting turns the body back about x; a dipping nose never pulls the lights back.
  const float dz = std::max(*carBodyRx_ - geometry_->bodyLocator->Rotation().x, 0.0f) * 70;
  for (int i = 0; i < 3; ++i) {
    Light& light = lights_[i];
    if (!light.locator) continue;
    // The two front lights take the whole shift, the rear one 0.9 of it and at most 1: for dz = 2
    // the front moves 2 and the rear 1.
    const float shift = i < 2 ? dz : std::min(0.9f * dz, 1.0f);
    // Measured from the rest position, so repeated calls approach the target instead of drifting.
    // The height goes to 0.1 whatever it was at rest.
    const glm::vec3 target(light.rest.x, 0.1f, light.rest.z + shift);
    const glm::vec3 at = light.locator->LocalPosition();
    light.locator->SetLocalPosition(at + (target - at) * fraction);
  }
}
