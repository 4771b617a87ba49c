#include "render/vfx/drift_smoke.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"

REFLECT(DriftSmoke, Component, FIELD(colorAlphaStep), FIELD(rateParticlesSystems),
        FIELD(colorParticlesSystems));
REFLECT(WheelSmoke, Component);

namespace {

ParticleSystem* SystemAt(SceneObject* root, const std::string& path) {
  SceneObject* o = path.empty() ? root : root->Find(path);
  return o ? o->GetComponent<ParticleSystem>() : nullptr;
}

// A rotation whose forward is `forward` (not zero) and whose up leans to the world's up.
glm::quat FacingAlong(glm::vec3 forward) {
  forward = glm::normalize(forward);
  glm::vec3 up(0, 1, 0);
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = {0, 0, 1};
  glm::vec3 right = glm::normalize(glm::cross(up, forward));
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace

// --- PhysicsWheelSource ---

float PhysicsWheelSource::SkidVolume() const {
  vehicle::Vehicle* c = Car();
  return c ? c->Wheel(wheel).skidVolume : 0.0f;
}

float PhysicsWheelSource::AngularVelocity() const {
  vehicle::Vehicle* c = Car();
  return c ? c->Wheel(wheel).angularVelocity : 0.0f;
}

glm::vec3 PhysicsWheelSource::SmokeVelocity() const {
  vehicle::Vehicle* c = Car();
  if (!c) return glm::vec3(0);
  const vehicle::WheelReading& w = c->Wheel(wheel);
  glm::vec3 atWheel = c->Velocity() + glm::cross(c->AngularVelocity(), w.centre - c->Position());
  glm::vec3 forward = c->Rotation() * glm::vec3(0, 0, 1);
  // The tread at the road moves backwards by the spin; what it throws goes with it.
  return atWheel - forward * (w.angularVelocity * w.radius);
}

// --- DriftSmoke ---

void DriftSmoke::Init(PhysicsWheelSource wheel) {
  wheel_ = std::move(wheel);
  rateSystems_.clear();
  colorSystems_.clear();
  startEmissionRates_.clear();
  startColors_.clear();
  SceneObject* self = GameObject();
  for (const std::string& path : rateParticlesSystems) {
    ParticleSystem* p = self ? SystemAt(self, path) : nullptr;
    rateSystems_.emplace_back(p);
    startEmissionRates_.push_back(p ? p->emissionRateOverDistance : 0.0f);
  }
  for (const std::string& path : colorParticlesSystems) {
    ParticleSystem* p = self ? SystemAt(self, path) : nullptr;
    colorSystems_.emplace_back(p);
    startColors_.push_back(p ? p->startColor : glm::vec4(1));
  }
  initialized_ = true;
}

void DriftSmoke::FixedUpdate() {
  if (initialized_) StepAlpha(wheel_.SkidVolume() * kSkidScale);
}

void DriftSmoke::Update() {
  if (initialized_) Apply(wheel_.SkidVolume() * kSkidScale, wheel_.SmokeVelocity());
}

void DriftSmoke::StepAlpha(float skid) {
  float step = skid > 1.0f ? colorAlphaStep : -colorAlphaStep;
  curColorMultiplyer_ = std::clamp(curColorMultiplyer_ + step, kMinAlpha, 1.0f);
}

void DriftSmoke::Apply(float skid, const glm::vec3& v) {
  if (glm::dot(v, v) >= 1e-10f) GameObject()->SetRotation(FacingAlong(v));
  for (size_t i = 0; i < rateSystems_.size(); ++i)
    if (ParticleSystem* p = rateSystems_[i].get())
      p->emissionRateOverDistance = skid * 0.5f * startEmissionRates_[i];
  for (size_t i = 0; i < colorSystems_.size(); ++i) {
    if (ParticleSystem* p = colorSystems_[i].get()) {
      glm::vec4 c = startColors_[i];
      c.a = curColorMultiplyer_;
      p->startColor = c;
    }
  }
}

// --- WheelSmoke ---

void WheelSmoke::Init(SceneObject* car, float wheelRadius, float wheelWidth,
                      PhysicsWheelSource wheel) {
  radius_ = wheelRadius;
  halfWidth_ = wheelWidth / 2;
  SceneObject* self = GameObject();
  self->SetPosition(self->Position() + self->Right() * halfWidth_);
  carTransform_ = car;
  wheel_ = std::move(wheel);
}

void WheelSmoke::OnEnable() {
  system_ = GameObject()->GetComponent<ParticleSystem>();
  if (ParticleSystem* p = system_.get())
    buffer_.reserve(static_cast<size_t>(std::max(0, p->maxParticles)));
  if (!carTransform_.get()) carTransform_ = GameObject();
}

void WheelSmoke::LateUpdate() {
  ParticleSystem* p = system_.get();
  if (!p || p->ParticleCount() == 0) return;
  buffer_.assign(p->Particles().begin(), p->Particles().end());
  SceneObject* self = GameObject();
  Shape(buffer_, self->Position(), self->Rotation(), static_cast<float>(Time::deltaTime()));
  p->SetParticles(buffer_);
}

void WheelSmoke::Shape(std::vector<Particle>& particles, const glm::vec3& emitter,
                       const glm::quat& rotation, float dt) {
  const glm::quat inverse = glm::inverse(rotation);
  const float r = radius_, hw = halfWidth_;
  const float floorDepth = r - 0.05f;
  SceneObject* car = carTransform_.get();
  const glm::vec3 carPosition = car ? car->Position() : emitter;
  const glm::vec3 carRight = car ? car->Right() : rotation * glm::vec3(1, 0, 0);
  const glm::vec3 carForward = car ? car->Forward() : rotation * glm::vec3(0, 0, 1);
  // Which side of the car the wheel is on (the race runs along +x, so that is the car's right
  // axis rather than a world axis).
  const float side = glm::dot(emitter - carPosition, carRight) < 0 ? -1.0f : 1.0f;
  const float spin = wheel_.AngularVelocity();
  for (Particle& q : particles) {
    float age = q.lifetime > 0 ? q.age / q.lifetime : 1.0f;
    glm::vec3 local = inverse * (q.position - emitter);
    // Born in the hub: start from below it.
    if (glm::length(local) < 0.1f * r && std::abs(local.x) < hw) local = {0, -r / 2, 0};
    float axle = std::sqrt(local.y * local.y + local.z * local.z);
    // Inside the tyre: out onto its tread.
    if (axle < r && std::abs(local.x) < hw) {
      glm::vec2 yz = axle > 0 ? glm::vec2(local.y, local.z) / axle : glm::vec2(-1, 0);
      local.y = yz.x * r;
      local.z = yz.y * r;
      axle = r;
      q.position = emitter + rotation * local;
    }
    // Below the road: onto it, keeping the speed along it.
    glm::vec3 w = rotation * local;
    if (w.y < -floorDepth) {
      q.position = {emitter.x + w.x, emitter.y - floorDepth, emitter.z + w.z};
      float speed = glm::length(q.velocity);
      if (speed > 0) {
        q.velocity =
            glm::vec3(q.velocity.x, 0, q.velocity.z) * (1 + std::abs(q.velocity.y) / speed);
      }
    }
    if (age < 0.5f && axle >= r && std::abs(local.x) < 1.5f * hw) {
      // Young smoke is dragged round by the tread, less the farther out it is.
      float k = std::clamp(2 - axle / r, 0.0f, 1.0f);
      float jitter = random_.Range(-0.5f, 0.5f);
      glm::vec3 tangent = glm::cross(local, glm::vec3(1, 0, 0));
      glm::vec3 a = -side * k * spin * tangent +
                    0.1f * (std::clamp(local.x, -1.0f, 1.0f) + jitter) * glm::vec3(1, 0, 0);
      q.velocity += (rotation * a) * 50.0f * dt;
    } else if (age >= 0.5f && age < 0.6f) {
      // Then the car drives out of it.
      q.velocity -= carForward * 50.0f * dt;
    }
  }
}
