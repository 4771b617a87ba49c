#pragma once

// The other player's car in a real-time drag race. It is not simulated here: its body is a
// kinematic rigid body moved every physics tick from the opponent's latest race packet,
// extrapolated between packets; its wheels spin from the packet's wheel speeds, its start
// smoke follows the packet's smoke flag, and its engine sounds on the packet's rpm and load.
//
//   Ptr<CarRealTimeOpponent> car =
//       factory->Car()->For(opponentCar)->SetOpponent(true)->Create<CarRealTimeOpponent>();
//   car->ApplyRaceData(packet);    // on every received packet
//   car->MoveCar(ourVersion);      // every physics tick, with our own packet counter
//
// The race reads it as a racing car: its `Physics` is a copy of the car's simulation that is
// never stepped and only mirrors the packet's gear, engine speed and velocity, so statistics
// and cameras read the opponent as they read a simulated car. Commands do nothing.
//
// Main thread only.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "car_scene/car_race.h"
#include "net/race_data.h"

// Spins a wheel of a car that is not simulated, and eases its locator back to rest.
class WheelRotator : public Component {
  REFLECTED;

 public:
  float W = 0;           // degrees a frame at time scale 1, as the packet gives the spin
  float SkidVolume = 0;  // 0..1

  // Records the locator's rest position; the tyre's width and diameter are not used.
  void Init(float width, float diameter);
  void UpdateWheel(float w, float skidVolume);
  void Update() override;

 private:
  glm::vec3 basePos_{0};
};

class CarRealTimeOpponent : public CarRace, public RacingCar {
  REFLECTED;

 public:
  // The longest time a packet is carried forward (or back) by its velocity, s.
  static constexpr float kMaxExtrapolation = 1.0f;

  // Copies every field of the packet into the car's own record; a rise of the gear runs the
  // sound's gear-change step first. The caller may pass the same packet object again.
  void ApplyRaceData(const realtime::RaceData& packet);
  // Moves the body to where the packet puts the car now; `ourVersion` is the counter of this
  // device's own latest packet.
  void MoveCar(int ourVersion);
  const realtime::RaceData& RaceData() const { return raceData_; }
  const std::vector<Ref<WheelRotator>>& Wheels() const { return wheels_; }
  bool Stopped() const { return carStoped_; }
  float Acceleration() const { return accel_; }

  // Readings come from the packet.
  float Steer() const override { return 0; }
  float SpeedKMH() const override { return raceData_.Speed; }
  float Speed() const override { return raceData_.Speed; }
  float Rpm() const override { return raceData_.RPM; }
  int Gear() const override { return raceData_.Gear; }
  float Brake() const override { return 0; }
  float Load() const override { return raceData_.Load / 1000.0f; }
  double Accelerate() const override { return 0; }
  void SetAccelerate(double) override {}
  bool CarStarted() const override;
  bool IsEngineWorks() const override { return isEngineWorks_; }
  bool EngineTurboCharged() const override { return engineTurboCharged_; }
  float GetSkidVolume(int index) const override;
  void GetEngineTurboParams(float& currentPressure, float& blowOff) const override;

  void SetStartPosition(const glm::vec3& pos) override;
  void StartEngine() override { isEngineWorks_ = true; }
  void StartAcceleration() override {}
  void StopAcceleration() override {}
  void StopCar() override;
  float TrackPosition() const override;
  bool IsForwardGearType() const override { return false; }

  // RacingCar.
  Object& Owner() override { return *this; }
  vehicle::Vehicle& Physics() override;
  float FrontX() const override;
  float BodyVelocityX() const override { return raceData_.Velocity; }
  float TachometerRpm() const override { return raceData_.RPM; }
  void SetRedLineRpm(float) override {}
  bool IsNitroActive() const override { return false; }
  float NitroTime() const override { return 0; }
  bool IsUsingTc() const override { return false; }
  bool IsOpponent() const override { return true; }
  bool IsElectric() const override { return IsElectricCar(); }
  void SetStartPosition(float x, float z) override { SetStartPosition(glm::vec3(x, 0, z)); }
  void StopEngine() override { isEngineWorks_ = false; }
  void PressAccelerator(bool) override {}
  void GearUp() override {}
  void ApplyNitro(bool) override {}
  void UpdateAccelarationAndTractionControl(int) override {}
  void Crash() override {}
  void KillLights() override {}
  void FadeSound() override { CarBase::FadeSound(); }

 protected:
  void CopyComponents(const CarPhysicsTemplate& physics) override;
  void InitPhysics(const Ptr<wire::CarDetails>& details,
                   const Ptr<wire::SurfaceDetails>& surfaceDetails) override;
  void InitWheels(const Ptr<wire::CarDetails>& details) override;
  void StabilizePhysics() override {}
  void InitSound(const Ptr<wire::CarDetails>& details) override;

 private:
  glm::vec3 startPosition_{0};
  int prevVersion_ = 0;
  bool hasPrevVersion_ = false;
  float prevVelocity_ = 0;
  float accel_ = 0;
  bool carStoped_ = false;
  bool isEngineWorks_ = false;
  bool engineTurboCharged_ = false;
  realtime::RaceData raceData_;
  std::vector<Ref<WheelRotator>> wheels_;
  std::unique_ptr<vehicle::Vehicle> readings_;
};
