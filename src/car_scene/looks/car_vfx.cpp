/*
 * Decides frame by frame whether a car's exhausts flame, and plays the flames and their sound
 * together. Init has to run first: it finds the car, its sound and exhaust points, and works out
 * the rpm points that the chances are based on. Update then compares the current gear and rpm with
 * those of the previous frame and, on a lucky roll, opens a burst. Collision sparks are a separate
 * path that uses none of this state.
 */
#include "car_scene/looks/car_vfx.h"

#include <algorithm>

#include "car_scene/audio/car_sound.h"
#include "car_scene/car_base.h"
#include "car_scene/physics/car_calculator.h"
#include "car_scene/physics/car_details_extension.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/player_cars.h"
#include "render/vfx/car_vfx.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(CarVfx, Component, FIELD(ExhaustFireProbability), FIELD(collisionSparks));

void CarVfx::Init(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) {
  carDetails_ = details;
  overRevLimit_ = details ? static_cast<float>(details->RevLimiter()) : 0;
  SceneObject* self = GameObject();
  car_ = self ? self->GetComponent<CarBase>() : nullptr;
  carSound_ = self ? self->GetComponentInChildren<CarSound>(true) : nullptr;
  exhaustPoints_.clear();
  // Exhaust points are collected only here, so they must already be under the car when Init is
  // called. A second Init rebuilds the list.
  if (self) {
    for (VfxGearUp* g : self->GetComponentsInChildren<VfxGearUp>(true))
      exhaustPoints_.emplace_back(g);
  }
  // Without details the list stays empty, and NeedGearUpFx then refuses every burst.
  launchAndShiftPoints_.clear();
  if (details) {
    launchAndShiftPoints_ = CarCalculator::OptimalLaunchAndShiftPointsRpm(
        CarDetailsExtension::ToCarDesc(*details), overRevLimit_);
  }
  // 0 to 20 upgrade points map to 0 to 1: 5 points give 0.25, none gives no flames at all, and
  // more than 20 still gives 1.
  ExhaustFireProbability =
      playerCar ? Proportion(static_cast<float>(CalculateIntakeInductionUpgradePoints(*playerCar)),
                             0, 20, 0, 1)
                : 1;
}

int CarVfx::CalculateIntakeInductionUpgradePoints(const PlayerCar& playerCar) {
  int points = 0;
  for (wire::UpgradeUnit unit :
       {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2, wire::UpgradeUnit::UNIT_3,
        wire::UpgradeUnit::UNIT_4, wire::UpgradeUnit::UNIT_5}) {
    for (wire::UpgradeCategory category :
         {wire::UpgradeCategory::FORCED_INDUCTION, wire::UpgradeCategory::INTAKE}) {
      if (Ptr<wire::PlayerCarUpgrade> u =
              PlayerCarUpgrades::GetActiveUpgrade(playerCar, category, unit))
        points += u->PlusPoints();
    }
  }
  return points;
}

float CarVfx::Proportion(float val, float a, float b, float o1, float o2) {
  // An empty input range would divide by zero. The min and max below let the output range run
  // downwards too: 5 in 0..20 mapped to 1..0 gives 0.75.
  if (b == a) return o1;
  return std::clamp((val - a) / (b - a) * (o2 - o1) + o1, std::min(o1, o2), std::max(o1, o2));
}

float CarVfx::GetCurrentProbability(float rpm, int index) const {
  if (index < 0 || index >= static_cast<int>(launchAndShiftPoints_.size())) return 0;
  const float p = launchAndShiftPoints_[static_cast<size_t>(index)];
  const float low = p - 2000, high = p + 2000;
  // For a point at 6000 rpm and a probability of 0.5, 5000 rpm gives 0.25, 6000 gives 0.5 and 8000
  // gives 1. The result can reach 2; anything above 1 simply means certain.
  return ExhaustFireProbability * std::clamp((rpm - low) / (high - low) * 2, 0.0f, 2.0f);
}

void CarVfx::Update() {
  CarBase* car = car_.get();
  if (!car) return;
  if (running_) {
    elapsed_ += static_cast<float>(Time::deltaTime());
    if (elapsed_ >= TIME_EFFECT) running_ = false;
  } else if (NeedGearUpFx()) {
    StartGearUpFx();
  }
  // Saved on every frame, also during a burst, so an up-shift that happens while one runs is used
  // up and does not fire afterwards.
  lastGearNum_ = car->Gear();
  lastRpm_ = car->Rpm();
}

bool CarVfx::NeedGearUpFx() {
  CarBase* car = car_.get();
  if (!car || launchAndShiftPoints_.empty()) return false;
  const float rpm = car->Rpm();
  const int gear = car->Gear();
  int index = 0;
  if (!car->CarStarted()) {
    // Revving up at the line.
    if (running_ || rpm <= launchAndShiftPoints_[0] || rpm <= lastRpm_) return false;
  } else {
    // An up-shift is seen on one frame only and so gets a single roll, whereas revving at the line
    // rolls on each frame the rpm rises.
    if (lastGearNum_ >= gear || gear >= static_cast<int>(launchAndShiftPoints_.size()))
      return false;
    index = gear;
  }
  return random_.Range(0.0f, 1.0f) < GetCurrentProbability(rpm, index);
}

void CarVfx::StartGearUpFx() {
  if (running_) return;
  elapsed_ = 0;
  running_ = true;
  CarBase* car = car_.get();
  const bool started = car && car->CarStarted();
  for (const Ref<VfxGearUp>& point : exhaustPoints_) {
    if (VfxGearUp* g = point.get()) started ? g->PlayInRace() : g->PlayOnStart();
  }
  if (CarSound* sound = carSound_.get()) sound->PlayGearFxSound();
}

void CarVfx::StopEffects() {
  // With the flag cleared, the next Update may open a new burst at once if its conditions hold.
  running_ = false;
  elapsed_ = TIME_EFFECT;
  for (const Ref<VfxGearUp>& point : exhaustPoints_) {
    if (VfxGearUp* g = point.get()) g->StopAllEmitters();
  }
}

void CarVfx::OnCollisionEnter(const Collision& collision) {
  ParticleSystem* sparks = collisionSparks.get();
  if (!sparks || collision.contacts.empty()) return;
  SceneObject* at = sparks->GameObject();
  at->SetPosition(collision.contacts.front().point);
  // Points the emitter straight up. The up vector is z because it must not be parallel to the
  // viewing direction.
  at->SetRotation(glm::quatLookAtLH(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)));
  // One particle per 100 units of impulse, rounded down: 1250 gives 12, and a touch below 100
  // gives none.
  sparks->Emit(static_cast<int>(glm::length(collision.impulse) / 100));
}
