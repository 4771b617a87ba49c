// Scenarios of the crew racer over three offline cars: the two works on the racer's screen,
// starting one, finishing it early for gold or by time, the second work's rest, changing the
// racer's car, broken engines and their repair, and the prize chances of each work; the racer
// locked, the racer's car marked in car select, and a car traded in at the mechanic.
#pragma once

#include "automation/ui_test_generic_functions.h"

class CrewManager;
class PlayerCar;
namespace wire {
class CrewRacerWorkConfig;
}

class UITestCrewRacer : public UITestGenericFunctions {
  REFLECTED;

 public:
  Routine Init();
  Routine RacerLocked();
  Routine StartRaceOne();
  Routine ForceRaceOne();
  Routine ForceRaceOneNotEnoughPremium();
  Routine RaceOneByTime();
  Routine CooldownRaceTwo();
  Routine ChangeCar();
  Routine CheckOneBrokenCar();
  Routine CheckOnlyOneWorkingCar();
  Routine CheckRacerCarInGarage();
  Routine CheckSendCurrentCarToRacer();
  Routine RepairCarFromRacer();
  Routine CancelRepairCarFromRacer();
  Routine CheckPrizeChances();
  Routine CheckSoldCarInList();
  Routine CheckSellLastNonRacerCar();
  // The crew racer's tutorial from the hub to the racer sent off.
  Routine RacerTutorial();

 protected:
  Routine OpenRacerScreen();
  // The racer's screen from the lobby, and its first work started.
  Routine StartWork();
  Routine CheckRaceIsAvailable();
  Routine CheckRaceIsRunning();
  Routine CheckSecondRaceIsNotAvailable();
  // The panel names the car and shows the rank and rating it was given.
  Routine CheckSelectedCar(Ptr<PlayerCar> playerCar, int32_t carRank, int32_t rating);
  // Claims the reward on its popup and waits for the racer screen again.
  Routine ClaimRewardPopup();
  void InitCrewRacerConfig();
  void InitPlayerCars();
  static Ptr<wire::CrewRacerWorkConfig> CreateWorkConfig();
  // From the lobby's garage page to the mechanic's trade-car state, its car row in view.
  Routine OpenMechanicTradeCar();
  // Presses the control that the tutorial frames at or below the path.
  Routine PressFramed(std::string path);

  Ptr<CrewManager> crewManager;
  Ptr<wire::CrewRacerWorkConfig> workOneConfig, workTwoConfig;
  Ptr<PlayerCar> firstCar, secondCar, thirdCar;
};
