/*
 * Puts a simulated vehicle behind the race's car interface, so race code can drive real physics
 * without a car scene. Build must run first, since the other methods dereference the vehicle it
 * creates. StartEngine then holds the car on the clutch, StartAcceleration lets it go, and the
 * per-tick update takes over throttle and traction control until a stop method switches the
 * automatic clutch off. That clutch flag doubles as the "started" state.
 */
#pragma once

// Test fixtures of the drag race: a drag car over the vehicle simulation that behaves as the
// car scene's drag car does in a race tick (launch band, automatic clutch, traction control,
// the throttle held while shifting, the stall watch, the nitro
// curve), and a race scene with an environment, start points and a finish line.

#include "../engine/vehicle/drag_driver.h"
#include "car_scene/racing_car.h"
#include "core/settings/options.h"
#include "engine/runtime/component.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/simulator.h"
#include "engine/vehicle/vehicle.h"

#include <cmath>
#include <memory>

namespace race_testing {

class SimDragCar : public Component, public RacingCar {
  REFLECTED;

 public:
  // Builds the car in its verifiable start state, registered with `simulator`.
  void Build(const vehicle::VehicleDesc& desc, vehicle::VehicleSimulator& simulator, bool opponent,
             float nitroTorque = 0, float nitroTime = 0) {
    car_ = std::make_unique<vehicle::Vehicle>(desc);
    car_->SetRayTracer(&road_);
    opponent_ = opponent;
    nitroTime_ = nitroTime;
    // Both curves start from the same samples, so they share length and rpm points, which lets
    // ApplyNitro swap them index by index.
    stock_ = car_->Desc().engine.torqueCurve;
    nitro_ = stock_;
    for (auto& s : nitro_) s.torque += nitroTorque;
    car_->ResetToStartState();
    // Steps the car on the flat road before it is deactivated, so it waits for StartEngine in the
    // state these steps leave.
    for (int i = 0; i < 100; ++i) car_->Step();
    car_->SetActive(false);
    simulator.Register(*car_);
  }

  Object& Owner() override { return *this; }
  vehicle::Vehicle& Physics() override { return *car_; }
  float TrackPosition() const override { return car_->Position().x; }
  float FrontX() const override { return car_->Position().x + offsetX_; }
  float BodyVelocityX() const override { return car_->Velocity().x; }
  float Speed() const override {
    float kmh = car_->SpeedKmh();
    // Miles per hour when the option is not metric: 100 km/h reads as about 62.1.
    return Options::IsMetric() ? kmh : kmh * 0.6213712f;
  }
  float TachometerRpm() const override { return car_->EngineRpm(); }
  void SetRedLineRpm(float) override {}
  bool CarStarted() const override { return car_->AutomaticClutch(); }
  bool IsNitroActive() const override { return nitroActive_; }
  float NitroTime() const override { return nitroTime_; }
  bool IsUsingTc() const override { return usingTc_; }
  bool IsOpponent() const override { return opponent_; }
  bool IsElectric() const override { return false; }
  bool IsForwardGearType() const override { return car_->Drive() == vehicle::DriveType::Front; }
  float GetSkidVolume(int wheel) const override { return car_->Wheel(wheel).skidVolume; }

  // Moves nothing: x only shifts FrontX, TrackPosition ignores it, and z is dropped.
  void SetStartPosition(float x, float z) override { offsetX_ = x; }
  void StartEngine() override {
    car_->SetActive(true);
    car_->SetThrottle(0);
    car_->SetAutomaticClutch(false);
    car_->SetClutch(1);
  }
  void StartAcceleration() override {
    float rpm = car_->EngineRpm(), lim = car_->RevLimiter();
    // The band is 400 rpm wide, as both limits clamp at the same revs. With a limiter of 8000,
    // 5000 rpm gives 5000 to 5400, and 7800 gives 7100 to 7500.
    car_->SetStandingStartRpm(std::fmin(rpm, lim - 900), std::fmin(rpm + 400, lim - 500));
    car_->SetThrottle(1);
    car_->SetAutomaticClutch(true);
    car_->SetClutch(0);
    ++accelerationStarts;
  }
  void StopAcceleration() override {
    car_->SetGear(0);
    car_->SetThrottle(0);
    car_->SetAutomaticClutch(false);
  }
  void StopCar() override { car_->SetBrake(1); }
  void StopEngine() override {
    car_->SetThrottle(0);
    car_->SetAutomaticClutch(false);
    car_->SetBrake(1);
    car_->SetIgnition(false);
  }
  void PressAccelerator(bool down) override { car_->SetThrottle(down ? 1.0f : 0.0f); }
  void GearUp() override {
    car_->GearUp();
    // Throttle to hold during the shift: 7200 rpm of 8000 gives 0.9 - 0.11 = 0.79. It is stored
    // because the tick update sets the throttle too.
    shiftCoef_ = car_->EngineRpm() / car_->RevLimiter() - 0.11f;
    car_->SetThrottle(shiftCoef_);
  }
  void ApplyNitro(bool on) override {
    const auto& curve = on ? nitro_ : stock_;
    for (size_t i = 0; i < curve.size(); ++i) {
      car_->WriteTorqueSample(static_cast<int>(i), curve[i].rpm, curve[i].torque);
    }
    car_->FinalizeTorqueCurve();
    nitroActive_ = on;
  }
  void UpdateAccelarationAndTractionControl(int tick) override {
    if (!CarStarted()) return;
    usingTc_ = false;
    car_->SetTractionControl(false);
    car_->SetAutomaticClutch(true);
    // Wheels 0 and 1 are checked for front drive, 2 and 3 for any other drive type.
    int a = IsForwardGearType() ? 1 : 3, b = a - 1;
    float spin =
        std::fmax(std::fabs(car_->Wheel(a).angularVelocity - car_->Wheel(a).freeAngularVelocity),
                  std::fabs(car_->Wheel(b).angularVelocity - car_->Wheel(b).freeAngularVelocity));
    if (spin > 6.0f) {
      car_->SetTractionControl(true);
      usingTc_ = true;
    } else {
      // Without wheelspin this overrides whatever PressAccelerator set.
      car_->SetThrottle(1);
    }
    if (car_->Shifting()) {
      car_->SetAutomaticClutch(true);
      // Must come after the full throttle above, or the shift would run at 1.
      car_->SetThrottle(shiftCoef_);
      shutdownAt_ = 0;
    } else if (car_->Gear() >= 2 && car_->ClutchPedal() > 0.1f && !car_->TractionControl() &&
               !noEngineShutdown) {
      // Zero means the watch is not armed. Armed at tick 100, it holds 140, and the engine stops
      // at tick 141 at the earliest; a shift disarms it.
      if (shutdownAt_ == 0) {
        shutdownAt_ = tick + 40;
      } else if (shutdownAt_ < tick) {
        StopEngine();
        shutdownAt_ = 0;
      }
    }
  }
  void Crash() override { ++crashes; }
  void KillLights() override {}
  void FadeSound() override {}

  // Tests must clear this for the stall watch to act.
  bool noEngineShutdown = true;
  int accelerationStarts = 0;
  int crashes = 0;

 private:
  std::unique_ptr<vehicle::Vehicle> car_;
  vehicle::testing::FlatRoad road_;
  std::vector<vehicle::TorqueSample> stock_, nitro_;
  bool opponent_ = false, nitroActive_ = false, usingTc_ = false;
  float nitroTime_ = 0, offsetX_ = 0, shiftCoef_ = 1;
  int shutdownAt_ = 0;
};

}  // namespace race_testing
