// The recorded drift run that the pinned test and the tick benchmark drive: the test race on
// the dock, its input read by the race tick from a fixed schedule and never by the frame, so
// that every frame rate gives the same run.
#pragma once

#include <memory>
#include <string>

#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_car_controller.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"

namespace drift::testing {

// Full throttle down the start straight, a handbrake flick into a slide, caught with opposite
// lock, then off the throttle so that the drift is banked; again every 600 ticks.
class RecordedInput : public DriftInputSource {
 public:
  explicit RecordedInput(const DriftRaceTimer* timer) : timer_(timer) {}
  DriftInputs Inputs() const override {
    const int tick = timer_ ? timer_->FixedTicksCount() : 0;
    DriftInputs in;
    in.acceleration = 1;
    const int t = tick % 600;
    if (t >= 230 && t < 255) in.handBrake = 1;
    if (t >= 230 && t < 262) in.steering = -1;
    if (t >= 262 && t < 300) in.steering = 0.9f;
    if (t >= 300 && t < 330) in.steering = 0.4f, in.acceleration = 0.2f;
    if (t >= 330 && t < 480) in.acceleration = 0, in.brake = t < 380 ? 0.6f : 0.0f;
    return in;
  }

 private:
  const DriftRaceTimer* timer_;
};

// The test race driven by the recorded input; its details are kept when it ends. Its
// REFLECT line stands in the one file of each program that uses it.
class RecordedDriftTestRace : public DriftTestRace {
  REFLECTED;

 public:
  RecordedDriftTestRace() { countdownSeconds = 0.5f; }
  std::unique_ptr<DriftCarController> CreateRaceCarController() override {
    input_ = std::make_unique<RecordedInput>(RaceTimer());
    return std::make_unique<DriftCarInputController>(*RaceCar(), *input_);
  }
  // A reported run: its points are recorded.
  std::string GetRaceToken() override { return "recorded"; }
  void EndRace() override {
    DriftTestRace::EndRace();
    details = CreateRaceDetails();
  }
  Ptr<wire::DriftRaceDetails> details;

 private:
  std::unique_ptr<RecordedInput> input_;
};

}  // namespace drift::testing
