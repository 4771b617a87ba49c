// Scenarios of the engine repair over three offline cars, the current one broken: the garage,
// the car select's tiles and the briefing's race button offer the repair choice first, the
// broken marks go once the repair is paid, and the garage's engine start waits for it.
#pragma once

#include <cstdint>
#include <string>

#include "automation/ui_test_with_races.h"

class PlayerCar;
class Settings;

class UITestCarRepair : public UITestWithRaces {
  REFLECTED;

 public:
  static constexpr int32_t REPAIR_COST = 50;

  Routine Init();
  Routine RepairFromGarage();
  Routine RepairFromQuickSelectInGarage();
  Routine RepairFromQuickSelectInLobby();
  Routine EngineStartIsLockedForBrokenCar();
  Routine RepairFromCarSelect();
  Routine RepairCarFromBriefing();

 protected:
  Routine CheckRepairSuccessfulRepair();
  Routine CheckBrokenCarIcon(std::string name, bool isActive);
  Routine CheckBrokenCarElementsInGarage();
  Routine CheckNonBrokenCarElementsInGarage();
  Routine OpenGarage();
  Routine OpenCarSelect();
  static std::string QuickSelect(int n);

  Ptr<Settings> settings_;
  Ptr<PlayerCar> firstCar_, secondCar_, thirdCar_;
};
