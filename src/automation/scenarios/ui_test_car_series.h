// Scenarios of the car series: the series list with its markers and states, a series' race
// list, the animation after a won race, and the rating ladder's distance row. They run through
// the real lobby and screens on the offline car series (two sets of ten series of 30 races).
#pragma once

#include "automation/scenarios/ui_test_career.h"

class UITestCarSeries : public UITestCareer {
  REFLECTED;

 public:
  // The lobby's car-series tile.
  static constexpr const char* LOBBY_TILE = "EventTile-CAR_SERIES";

  Routine CheckStageListAndRaceList();
  Routine JustRace();
  Routine RaceTileActions();
  Routine RaceEndAnimation();
  Routine StageEndAnimation();
  Routine GroupMarker();
  Routine RatingLadderDistances();
  Routine RaceAndComeBack();
  // Two races of one series: the second one's record badge is measured against the first's time.
  Routine NewRecordAgainstOwnBest();

 protected:
  // The career's world: a street compact owned beside the current car.
  void ResetWorld() override;
  Routine OpenCarSeries();
  // The lists searched are the car series screen's.
  SceneObject* ListScreen() const override;
  Routine RaceSeriesRace(int series, int race);
};
