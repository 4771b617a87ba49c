#pragma once

// A quarter-mile test drive of a car offered in the car dealer, against an AI driver in an
// identical car. Nothing is sent to the server; the race ends on the result screen and leads
// back to the dealer. Without a dealer's car it test-drives the player's current car, which
// is how a race scene started on its own runs.
//
// Lifetime: the root component of the race scene, as every race mode.

#include "player/player_cars.h"
#include "race/modes/two_car_race.h"

namespace wire {
class CarCustomBuild;
}

class RaceShopTestDrive : public TwoCarRace {
  REFLECTED;

 public:
  // Set by the dealer before it loads the race and read back afterwards; null: the player's
  // current car.
  static inline Ptr<::PlayerCar> CustomPlayerCar;
  static inline Ptr<wire::CarCustomBuild> CustomBuildCar;
  static inline wire::Distance RaceDistance = wire::Distance::DISTANCE_1_4;

  void InitRace() override;
  void CreateCarsAsync(Callback<> onComplete) override;
  void InitAiController() override;
  void PlayerStartLogic() override;
  void ReportFinish(RacingCar* car, float time) override;
  void ReportEngineStalled() override;
  void ShowWinAnimation() override;
  void OpenResultView() override;
  void CheckOverRev() override {}
  bool TracksGameStatsRaceCompleted() const override { return false; }
  wire::Distance GetDistance() const override { return RaceDistance; }
  Ptr<::PlayerCar> GetPlayerCar() override;
  void PrematurelyQuitRace() override;
  void ProcessAfterRace() override;

 private:
  void LoadShop();
  // The stalled engine's sound plays out before the result follows.
  [[nodiscard]] Routine StalledResultRoutine();
};
