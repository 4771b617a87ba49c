// Scenarios of the engine repair over three offline cars, the current one broken: the garage,
// the car select's tiles, the lobby's upgrade and customization tiles, the crew racer's car
// choice and the briefing's race button offer the repair choice first, the broken marks go once
// the repair is paid, and the garage's engine start waits for it.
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
  Routine RepairFromUpgradeTile();
  Routine RepairFromCustomizationTile();
  Routine RepairCarFromRacer();
  Routine CancelRepairCarFromRacer();
  Routine RepairCarFromBriefing();

 protected:
  Routine CheckRepairSuccessfulRepair();
  Routine CheckBrokenCarIcon(std::string name, bool isActive);
  Routine CheckBrokenCarElementsInGarage();
  Routine CheckNonBrokenCarElementsInGarage();
  Routine OpenGarage();
  Routine OpenCarSelect();
  // From the car choice: the broken car's quick-select entry offers the engine repair, which
  // is taken.
  Routine RepairFromQuickSelect();
  // The repair offered by a lobby tile of the garage page, which carries the broken-car icon.
  Routine RepairFromLobbyTile(std::string tile);
  Routine OpenCrewRacer();
  static std::string QuickSelect(int n);
  static std::string QuickSelectBrokenIcon(int n);

  Ptr<Settings> settings_;
  Ptr<PlayerCar> firstCar_, secondCar_, thirdCar_;
  int32_t repairCost_ = REPAIR_COST;
};
