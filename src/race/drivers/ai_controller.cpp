/*
 * Turns a recorded run into calls on the car. Preparation frames drive the accelerator until the
 * car has started, while gear and nitro marks are matched by exact tick, so a tick that is never
 * passed in loses its input. The reaction controller shifts the ticks and leaves the replay itself
 * to its base class.
 */
#include "race/drivers/ai_controller.h"

#include "engine/vehicle/vehicle.h"
#include "race/race_constants.h"
#include "wire/RaceDetails.h"
#include "wire/network_common_constants.h"

REFLECT(AiController, Component, FIELD(EngineBlown), FIELD(Finished));
REFLECT(AiEventController, AiController);
REFLECT(AiReactionEventController, AiEventController);

void AiController::GearUp() {
  if (RacingCar* car = CarDr.get()) car->GearUp();
}

bool AiEventController::IsAiGenerated(const wire::RaceDetails& details) {
  return details.HasStartRPM() && details.HasStartRPM2();
}

void AiEventController::SetRaceData(const Ptr<wire::RaceDetails>& details) {
  RaceDetails = details;
}

void AiEventController::FixedTick(int t) {
  RacingCar* car = CarDr.get();
  if (EngineBlown || Finished || !car || !RaceDetails) return;
  const wire::RaceDetails& run = *RaceDetails;
  if (!car->CarStarted()) {
    if (const auto& frames = run.PreparationFrames()) {
      if (const int32_t* end = frames->Find(t)) {
        if (accelStartTick_ == 0 && IsAiGenerated(run)) {
          car->Physics().SetEngineRpm(static_cast<float>(
              run.StartRPM() / wire::network_commonConstants::FIXED_FLOAT_HIGH_PRECISION));
        }
        accelStartTick_ = t;
        accelEndTick_ = *end;
      }
    }
    // The press includes its first tick and excludes its end: a frame from 30 to 45 holds ticks 30
    // to 44.
    car->PressAccelerator(accelStartTick_ <= t && t < accelEndTick_);
  }
  if (const auto& gears = run.GearFrames()) {
    if (gears->Contains(t)) car->GearUp();
  }
  if ((run.HasNitroStart() && run.NitroStart() == t) ||
      (run.HasNitroStart2() && run.NitroStart2() == t)) {
    car->ApplyNitro(true);
  }
  if ((run.HasNitroEnd() && run.NitroEnd() == t) || (run.HasNitroEnd2() && run.NitroEnd2() == t)) {
    car->ApplyNitro(false);
  }
}

void AiReactionEventController::FixedTick(int t) {
  if (!RaceDetails) return;
  if (!IsAiGenerated(*RaceDetails)) {
    if (t >= 0) AiEventController::FixedTick(t);
    return;
  }
  // A run started 20 ticks after START_TICK plays its tick 130 at race tick 150; one started 20
  // before plays 170.
  int r = t - RaceDetails->StartTick() + RaceRules::START_TICK;
  if (r <= t) {
    if (r >= 0) AiEventController::FixedTick(r);
  } else if (t == 0) {
    // A run that is ahead catches up at tick 0, replaying every tick up to r so no exact-tick mark
    // is missed.
    for (int k = 0; k <= r; ++k) AiEventController::FixedTick(k);
  } else {
    AiEventController::FixedTick(r);
  }
}
