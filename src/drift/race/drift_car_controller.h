#pragma once

// Drives a drift race car once per fixed race tick: a live car from the player's inputs, through
// the one routine that turns pedals and steering into physics commands (the brake pedal brakes
// while moving forward, reverses once the car has stopped and is the throttle in reverse).
//
//   controller = std::make_unique<DriftCarInputController>(*car, input);
//   each fixed tick while driving: controller->FixedTick();
//
// Holds the car weakly; a destroyed car makes the controller do nothing. Main thread only.

#include <memory>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class CarDriftRace;
class DriftTicksModel;
namespace vehicle {
class Vehicle;
}

// One tick's inputs: pedals 0 .. 1, steering 1 (left) .. -1 (right), as runs are recorded and
// sent to the opponent.
struct DriftInputs {
  float acceleration = 0, steering = 0, brake = 0, handBrake = 0;
  bool autoSteering = false;
  int tractionControlLevel = 0;  // 0 off .. 100
};

// What the player's controls give (the input collector of the HUD, or a recorded run).
class DriftInputSource {
 public:
  virtual ~DriftInputSource() = default;
  virtual DriftInputs Inputs() const = 0;
};

class DriftCarController {
 public:
  explicit DriftCarController(CarDriftRace& car);
  virtual ~DriftCarController();
  virtual void FixedTick() = 0;
  CarDriftRace* Car() const;

 protected:
  void ApplyInputToCar(float acceleration, float steering, float brake, float handBrake,
                       bool autoSteering, int tractionControlLevel);

 private:
  Ref<CarDriftRace> car_;
  int rightWheel_ = 3, leftWheel_ = 2;
};

class DriftCarInputController : public DriftCarController {
 public:
  // `input` must outlive the controller.
  DriftCarInputController(CarDriftRace& car, const DriftInputSource& input);
  void FixedTick() override;

 private:
  const DriftInputSource& input_;
};

// A recorded or remote car: each tick its kinematic body takes the record's pose and velocity
// and the record's inputs drive wheels, sound and smoke. A tick without a record leaves the car
// where the physics puts it.
class DriftCarTickController : public DriftCarController {
 public:
  // `ticks` must outlive the controller.
  DriftCarTickController(CarDriftRace& car, DriftTicksModel& ticks);
  // Owns a model over the list.
  DriftCarTickController(CarDriftRace& car, std::vector<Ptr<wire::DriftTickData>> ticks);
  ~DriftCarTickController() override;
  void FixedTick() override;

  DriftTicksModel& Ticks() const { return *ticks_; }
  // Re-places a car that has rolled over when its record stands upright.
  bool ForceStabilizePhysicsOnCarRollover = false;
  Ptr<wire::DriftTickData> TickData;

 protected:
  void ApplyTickData();

 private:
  std::unique_ptr<DriftTicksModel> owned_;
  DriftTicksModel* ticks_;
};

// A replayed car that runs ahead of its record's start by a delay.
class DriftCarReplayController : public DriftCarTickController {
 public:
  DriftCarReplayController(CarDriftRace& car, DriftTicksModel& ticks);
  void SetReplayDelay(float seconds);
  void FixedTick() override;
  int Tick = 0;
  float ReplayDelay = 0;
};
