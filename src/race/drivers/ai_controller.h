#pragma once

// Opponent drivers of a drag race, on the opponent car's object. The race calls `FixedTick`
// with the race tick in every tick, after the player's inputs and before the physics step.
//
// `AiEventController` replays a recorded run tick by tick: with the same physics and the
// same tick numbers, the car drives the recorded race again. `AiReactionEventController`
// shifts a server-made run so that its own start falls on the race's start tick.
// `AiDriverController` (ai_driver_controller.h) drives by rules without a recording.

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"
#include "wire/Distance.h"

#include <vector>

namespace wire {
class RaceDetails;
}

class AiController : public Component {
  REFLECTED;

 public:
  // The car this controller drives; the race sets it when it adds the controller.
  RacingCarRef CarDr;
  bool EngineBlown = false;
  bool Finished = false;

  void Init(RacingCar* car) { CarDr = car; }
  void GearUp();

  virtual void FixedTick(int tick) {}
  virtual void SetRaceData(const Ptr<wire::RaceDetails>& details) {}
  virtual void SetRaceData(const std::vector<float>& launchAndShiftPoints, float launchWidth,
                           wire::Distance distance) {}
};

class AiEventController : public AiController {
  REFLECTED;

 public:
  void FixedTick(int tick) override;
  void SetRaceData(const Ptr<wire::RaceDetails>& details) override;
  using AiController::SetRaceData;

  // A run the server made carries both start rpms; a client's run never sets the second.
  static bool IsAiGenerated(const wire::RaceDetails& details);

  Ptr<wire::RaceDetails> RaceDetails;

 protected:
  int accelStartTick_ = 0;
  int accelEndTick_ = 0;
};

class AiReactionEventController : public AiEventController {
  REFLECTED;

 public:
  void FixedTick(int tick) override;
};
