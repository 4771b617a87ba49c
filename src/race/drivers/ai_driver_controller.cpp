/*
 * Each fixed tick this code decides the opponent's throttle, shifts and nitro from rpm and gear
 * alone. SetRaceData has to run first and with the car already bound, because it asks that car
 * whether there is nitro to burn; until it supplies shift points, FixedTick does nothing.
 */
#include "race/drivers/ai_driver_controller.h"

#include "engine/vehicle/vehicle.h"
#include "race/results/statistics_utils.h"

REFLECT(AiDriverController, AiController);

void AiDriverController::SetRaceData(const std::vector<float>& launchAndShiftPoints,
                                     float launchWidth, wire::Distance distance) {
  launchAndShiftPoints_ = launchAndShiftPoints;
  optimalLaunchWidthInRpm_ = launchWidth;
  raceDistance_ = distance;
  RacingCar* car = CarDr.get();
  hasNitro_ = car && car->NitroTime() > 0;
}

void AiDriverController::FixedTick(int t) {
  RacingCar* car = CarDr.get();
  if (EngineBlown || Finished || !car || launchAndShiftPoints_.empty()) return;
  auto& physics = car->Physics();
  float rpm = physics.EngineRpm();
  if (!car->CarStarted()) {
    Grade g =
        StatisticsUtils::CalculateRpmGrade(rpm, launchAndShiftPoints_[0], optimalLaunchWidthInRpm_);
    car->PressAccelerator(g == Grade::EARLY || g == Grade::GOOD);
    return;
  }
  if (physics.Shifting()) return;
  int gear = physics.Gear();
  // Gear n is left once the rpm passes point n; a gear with no point in the list is kept.
  if (gear >= 0 && gear < static_cast<int>(launchAndShiftPoints_.size()) &&
      rpm > launchAndShiftPoints_[static_cast<size_t>(gear)]) {
    car->GearUp();
  }
  if (!hasNitro_) return;
  if (startNitro_ != 0) {
    // Nitro ends on an exact tick match, so ticks must arrive one by one: skipping endNitro_ would
    // leave it burning.
    if (t == endNitro_) {
      car->ApplyNitro(false);
      hasNitro_ = false;
    }
    return;
  }
  int nitroGear = 0;
  switch (raceDistance_) {
    case wire::Distance::DISTANCE_1:
    case wire::Distance::DISTANCE_1_2:
      nitroGear = 4;
      break;
    case wire::Distance::DISTANCE_1_4:
    case wire::Distance::DISTANCE_1_8:
      nitroGear = 2;
      break;
    default:
      break;
  }
  if (nitroGear != 0 && physics.Gear() == nitroGear) {
    startNitro_ = t;
    endNitro_ = t + static_cast<int>(car->NitroTime() / vehicle::kFixedStep);
    car->ApplyNitro(true);
  }
}
