#pragma once

// A scene car's effects controller: exhaust flames at up-shifts and when the engine is revved
// at the line, with a chance that grows with the car's intake and forced-induction upgrades,
// and collision sparks for cars that carry them (the drift car).
//
// `CarBase::InitEffects` puts a "CarVfx/VfxGearUp" at every exhaust point and calls `Init`. A
// burst lasts `TIME_EFFECT` and blocks the next one. Main thread only.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/random.h"
#include "wire/wire_fwd.h"

class CarBase;
class CarSound;
class ParticleSystem;
class PlayerCar;
class VfxGearUp;

class CarVfx : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  static constexpr float TIME_EFFECT = 0.2f;

  float ExhaustFireProbability = 1;     // 0 to 1
  Ref<ParticleSystem> collisionSparks;  // set by the drift car

  // The details and the player car (null for a car without one: always probability 1).
  void Init(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar);
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  // Ends a burst and stops every flame (a preview's sound stopped, the car stopped).
  void StopEffects();

  // The plus points of the installed intake and forced-induction upgrades of every unit.
  static int CalculateIntakeInductionUpgradePoints(const PlayerCar& playerCar);
  // (val - a) / (b - a) * (o2 - o1) + o1, clamped to [o1, o2].
  static float Proportion(float val, float a, float b, float o1, float o2);
  // The chance of a flame at `rpm` for the shift point of `index`: none 2000 rpm below it,
  // the probability itself at it, twice that from 2000 rpm above it.
  float GetCurrentProbability(float rpm, int index) const;

  bool Running() const { return running_; }
  const std::vector<float>& LaunchAndShiftPoints() const { return launchAndShiftPoints_; }
  const std::vector<Ref<VfxGearUp>>& ExhaustPoints() const { return exhaustPoints_; }

 private:
  bool NeedGearUpFx();
  void StartGearUpFx();

  Ref<CarBase> car_;
  Ref<CarSound> carSound_;
  Ptr<wire::CarDetails> carDetails_;
  std::vector<Ref<VfxGearUp>> exhaustPoints_;
  std::vector<float> launchAndShiftPoints_;
  bool running_ = false;
  float elapsed_ = 0;
  int lastGearNum_ = 1;
  float lastRpm_ = 0;
  float overRevLimit_ = 0;
  Random random_{0xf1a3e};
};
