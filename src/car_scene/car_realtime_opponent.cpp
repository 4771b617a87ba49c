/*
 * Shows a remote player's car from received packets. ApplyRaceData keeps the newest packet in
 * raceData_; MoveCar estimates acceleration from successive packet versions, extrapolates the
 * position from startPosition_, and hands spin and skid volume to the WheelRotators, which turn
 * the wheels in their own updates. SetStartPosition has to come before MoveCar, because packet
 * positions count from the start. A packet that reports a disconnect or an engine crash ends the
 * tracking through StopCar, after which the body coasts as a dynamic one.
 */
#include "car_scene/car_realtime_opponent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "car_scene/audio/car_sound.h"
#include "car_scene/physics/car_physics_template.h"
#include "core/extensions/mathf_utils.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/vehicle/vehicle.h"
#include "render/vfx/wheel_smoke.h"
#include "social/emojis/emoji_settings.h"
#include "wire/CarDetails.h"
#include "wire/GearType.h"

REFLECT(WheelRotator, Component, FIELD(W), FIELD(SkidVolume));
REFLECT(CarRealTimeOpponent, CarRace);

namespace {

// The car faces +x along the track: a quarter turn about y, then its pitch.
glm::quat TrackRotation(float pitchDegrees) {
  return glm::quat(glm::radians(glm::vec3(pitchDegrees, 90, 0)));
}

// Spherical interpolation of two vectors: the direction turns, the length changes linearly.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
  // Callers may pass a t above 1, as a long frame does in WheelRotator::Update; the clamp keeps
  // the result from overshooting the target.
  t = std::clamp(t, 0.0f, 1.0f);
  float a = glm::length(from), b = glm::length(to);
  // A vector of almost no length has no direction to turn, and dividing by its length would fail,
  // so the blend is linear here.
  if (a < 1e-6f || b < 1e-6f) return from + (to - from) * t;
  glm::vec3 u = from / a, v = to / b;
  // Rounding can push the dot product of unit vectors slightly past 1, where acos returns NaN.
  float cosine = std::clamp(glm::dot(u, v), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  if (angle < 1e-5f) return from + (to - from) * t;
  glm::vec3 axis = glm::cross(u, v);
  // Opposite vectors leave the rotation axis undefined, so they are blended linearly too.
  if (glm::length(axis) < 1e-6f) return from + (to - from) * t;
  glm::vec3 dir = glm::angleAxis(angle * t, glm::normalize(axis)) * u;
  // Halfway from (2, 0, 0) to (0, 4, 0) the direction has turned 45 degrees and the length is 2 +
  // (4 - 2) * 0.5 = 3.
  return dir * (a + (b - a) * t);
}

}  // namespace

// --- WheelRotator ---

void WheelRotator::Init(float, float) {
  // Whatever position the locator has now becomes its rest position, so this must run before
  // anything displaces the wheel.
  if (SceneObject* o = GameObject()) basePos_ = o->LocalPosition();
}

void WheelRotator::UpdateWheel(float w, float skidVolume) {
  W = w;
  SkidVolume = skidVolume;
}

void WheelRotator::Update() {
  SceneObject* o = GameObject();
  if (!o) return;
  float dt = static_cast<float>(Time::deltaTime());
  // A 0.02 s frame covers a fifth of the remaining way; a frame of 0.1 s or longer lands on the
  // rest position.
  o->SetLocalPosition(SlerpVector(o->LocalPosition(), basePos_, dt * 10));
  // W is already an angle per frame, so it is not multiplied by the frame time: 30 turns the wheel
  // 15 degrees at half time scale and none when paused. Multiplying on the right below turns it
  // about its own x axis.
  float degrees = W * static_cast<float>(Time::timeScale());
  o->SetLocalRotation(o->LocalRotation() *
                      glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

// --- CarRealTimeOpponent ---

void CarRealTimeOpponent::CopyComponents(const CarPhysicsTemplate& physics) {
  // The engine note only: the rpm comes from the packets, smoothed by the sender already.
  readings_ = std::make_unique<vehicle::Vehicle>(physics.desc);
  Ptr<SceneObject> copy = physics.Instantiate();
  if (CarSound* sound = copy->GetComponent<CarSound>()) Sound = CopyComponent(*sound);
  // The instance existed just to have its sound copied, so it goes once Sound holds the copy.
  Destroy(copy.get());
}

void CarRealTimeOpponent::InitPhysics(const Ptr<wire::CarDetails>& details,
                                      const Ptr<wire::SurfaceDetails>&) {
  InitRigidbody();
  Rigidbody* body = Body.get();
  // Without gravity and kinematic, the body goes where MoveCar sends it; interpolation smooths the
  // drawn motion between physics ticks.
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  engineTurboCharged_ = details && details->TurboCharged();
  // The geometry already holds the flat-ground tracer made for it; it stays.
  if (!rayTracer_) rayTracer_ = std::make_unique<FastRayTracer>();
  if (details) Geometry->InitWheelsGeometry(*details);
  InitWheels(details);
}

void CarRealTimeOpponent::InitWheels(const Ptr<wire::CarDetails>& details) {
  // CarRace::InitWheels is not called, so this car gets no skid marks and no merged wheel parts.
  // Clearing first keeps a repeated call from listing wheels twice.
  wheels_.clear();
  for (int slot = 0; slot < 4; ++slot) {
    Wheel* wheel = Geometry->GetWheel(slot);
    SceneObject* locator = wheel ? wheel->Locator() : nullptr;
    if (!locator) continue;
    Ptr<WheelRotator> rotator = locator->AddComponent<WheelRotator>();
    bool front = slot < 2;
    float width = 0, diameter = 0;
    if (details) {
      width = static_cast<float>(front ? details->TyresFrontWidth() : details->TyresRearWidth());
      diameter = static_cast<float>(front ? details->TyresFrontDiam() : details->TyresRearDiam());
    }
    rotator->Init(width, diameter);
    // GetSkidVolume and MoveCar treat the index in this list as the wheel slot, which holds as
    // long as the four slots all have locators.
    wheels_.push_back(rotator.get());
  }
  // The start smoke of the driven wheels, fed by the packets, at every quality level.
  bool frontDriven = details && details->GearType() == wire::GearType::GEAR_FWD;
  Ref<CarRealTimeOpponent> self(this);
  for (bool right : {false, true}) {
    // Front drive uses slots 0 and 1, otherwise 2 and 3; the right wheel of a rear-driven car is 2
    // + 1 = 3.
    Wheel* wheel = Geometry->GetWheel((frontDriven ? 0 : 2) + (right ? 1 : 0));
    SceneObject* locator = wheel ? wheel->Locator() : nullptr;
    if (!locator) continue;
    Ptr<Template> t =
        Resources::LoadTemplate(std::string("CarVfx/SmokeOnStart") + (right ? "Right" : "Left"));
    Ptr<SceneObject> smoke = t ? t->Instantiate(locator) : nullptr;
    SmokeOnStart* s = smoke ? smoke->GetComponent<SmokeOnStart>() : nullptr;
    if (!s) continue;
    s->InitSmokeOnStart(std::make_shared<FakeWheelDataForSmoke>(
        frontDriven, locator, [self]() -> const realtime::RaceData* {
          CarRealTimeOpponent* car = self.get();
          // Points into the car's own record, so the smoke sees each new packet without being
          // told; null once the car is gone.
          return car ? &car->raceData_ : nullptr;
        }));
  }
}

void CarRealTimeOpponent::InitSound(const Ptr<wire::CarDetails>& details) {
  if (CarSound* s = Sound.get(); s && details) s->Init(*details, CarSound::Mode::DragRace);
}

bool CarRealTimeOpponent::CarStarted() const {
  // numeric_limits<float>::min() is the smallest positive normal value, not a negative one, so
  // this asks for a speed above practically zero.
  return isEngineWorks_ && raceData_.Speed > std::numeric_limits<float>::min();
}

float CarRealTimeOpponent::GetSkidVolume(int index) const {
  if (index < 0 || index >= static_cast<int>(wheels_.size())) return 0;
  WheelRotator* w = wheels_[index].get();
  return w ? w->SkidVolume : 0;
}

void CarRealTimeOpponent::GetEngineTurboParams(float& currentPressure, float& blowOff) const {
  currentPressure = 0;
  blowOff = 0;
}

void CarRealTimeOpponent::SetStartPosition(const glm::vec3& pos) {
  // The wheels' z is read before the rotation below: after the quarter turn they would lie along
  // x, and the distance between the axles would vanish from it.
  Wheel* rear = Geometry->WheelRearRight();
  Wheel* front = Geometry->WheelFrontRight();
  float zR = 0, zF = 0, hR = 0, hF = 0;
  if (rear && rear->Locator())
    zR = rear->Locator()->Position().z, hR = CalculateInitPositionY(*rear);
  if (front && front->Locator())
    zF = front->Locator()->Position().z, hF = CalculateInitPositionY(*front);
  // The body pitched so that both right-hand tyres touch the ground.
  float a = MathfVector2::AngleX({zF - (zR + zF) / 2, hF - (hR + hF) / 2});
  // The vector runs from the midpoint between the wheels to the front one. With z 0 and 2.6 and
  // heights 0.30 and 0.34 it is (1.3, 0.02), a slope of about 0.9 degrees, and the body is set at
  // the mean height 0.32.
  GameObject()->SetRotation(TrackRotation(-a));
  CarRace::SetStartPosition({pos.x, (hR + hF) / 2, pos.z});
  // Read back after the base call has placed the car, since MoveCar adds packet positions to it
  // and TrackPosition subtracts it.
  startPosition_ = GameObject()->Position();
  if (Rigidbody* body = Body.get()) {
    body->SetPosition(startPosition_);
    body->SetRotation(GameObject()->Rotation());
  }
}

void CarRealTimeOpponent::ApplyRaceData(const realtime::RaceData& packet) {
  // Compared before the record is overwritten. Passing the same packet again finds equal gears and
  // plays nothing, and neither does a downshift.
  if (packet.Gear > raceData_.Gear) {
    if (CarSound* s = Sound.get()) s->PlayGearSound();
  }
  raceData_ = packet;
  if (readings_) {
    readings_->SetGear(packet.Gear);
    readings_->SetEngineRpm(packet.RPM);
    readings_->SetVelocity({packet.Velocity, 0, 0});
  }
}

vehicle::Vehicle& CarRealTimeOpponent::Physics() {
  // The readings exist from CopyComponents on; asking earlier throws.
  if (!readings_) throw NullReferenceError("CarRealTimeOpponent::Physics");
  return *readings_;
}

float CarRealTimeOpponent::FrontX() const {
  SceneObject* front = FrontLocator();
  return front ? front->Position().x : GameObject()->Position().x;
}

void CarRealTimeOpponent::MoveCar(int ourVersion) {
  auto smile = static_cast<SmileType>(raceData_.SmileType);
  if (smile == SmileType::Disconnect || smile == SmileType::EngineCrashed) {
    StopCar();
    return;
  }
  // A stopped car coasts under physics, so later packets must not pull it back.
  if (carStoped_) return;
  const float step = static_cast<float>(Time::fixedDeltaTime());
  const uint16_t version = raceData_.Version;
  // Counters wrap at 65536, so packets are compared by how far one is ahead of the other; a
  // packet older than the last one used gives no estimate.
  const int ahead = hasPrevVersion_ ? realtime::RaceData::VersionsAhead(
                                          version, static_cast<uint16_t>(prevVersion_))
                                    : static_cast<int>(version);
  // Zero means the same packet again, which would also divide by zero. Three versions at 0.02 s
  // with the speed going from 20 to 20.6 give 0.6 / 0.06 = 10. The first packet is measured from
  // version 0 at rest.
  if (ahead > 0) {
    hasPrevVersion_ = true;
    accel_ =
        std::clamp((raceData_.Velocity - prevVelocity_) / (step * static_cast<float>(ahead)),
                   -realtime::RaceData::kMaxAcceleration, realtime::RaceData::kMaxAcceleration);
    prevVersion_ = version;
    prevVelocity_ = raceData_.Velocity;
  }
  // How far our clock is ahead of the packet (behind: negative, the car is drawn back), never
  // further than a second: a silent or lying peer cannot fling the car down the track.
  const int ticks =
      realtime::RaceData::VersionsAhead(static_cast<uint16_t>(ourVersion % 65536), version);
  // Five ticks of 0.02 s give 0.1 s; eighty would give 1.6 s and are cut to 1.
  const float dt =
      std::clamp(step * static_cast<float>(ticks), -kMaxExtrapolation, kMaxExtrapolation);
  Rigidbody* body = Body.get();
  SceneObject* self = GameObject();
  if (body && self) {
    // With the start at 0, PositionX 100, velocity 40, acceleration 10 and dt 0.1 this is 100 + 4
    // + 0.025 = 104.025. Height comes from the packet, while z keeps the car in its lane.
    float x =
        startPosition_.x + raceData_.PositionX + raceData_.Velocity * dt + 0.25f * accel_ * dt * dt;
    body->MovePosition({x, raceData_.PositionY, self->Position().z});
    body->MoveRotation(TrackRotation(raceData_.RotationX));
  }
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelRotator* w = wheels_[i].get();
    if (!w) continue;
    bool front = i < 2;
    // Skid volume travels in thousandths: 250 becomes 0.25.
    w->UpdateWheel(front ? raceData_.FrontW : raceData_.RearW,
                   (front ? raceData_.FrontSkidVolume : raceData_.RearSkidVolume) / 1000.0f);
  }
}

void CarRealTimeOpponent::StopCar() {
  if (carStoped_) return;
  // Set at once, because MoveCar calls this again on every tick while the packet still reports the
  // failure. The base StopCar is not called, so OnBrake does not fire.
  carStoped_ = true;
  SceneObject* self = GameObject();
  Rigidbody* body = Body.get();
  glm::vec3 p = self->Position();
  self->SetPosition({p.x, 0, p.z});
  self->SetRotation(TrackRotation(0));
  if (body) {
    // Has to precede the velocity, which a kinematic body would not coast on. Gravity stays off
    // since InitPhysics, so the car keeps its level while drag slows it.
    body->SetIsKinematic(false);
    body->SetPosition({p.x, 0, p.z});
    body->SetRotation(TrackRotation(0));
    // It coasts to a halt.
    body->SetVelocity({raceData_.Velocity, 0, 0});
    body->SetDrag(1);
  }
  for (const Ref<WheelRotator>& w : wheels_) {
    // A disabled rotator no longer updates, so the wheels stop turning at once.
    if (WheelRotator* r = w.get()) r->SetEnabled(false);
  }
}

float CarRealTimeOpponent::TrackPosition() const {
  return GameObject()->Position().x - startPosition_.x;
}
