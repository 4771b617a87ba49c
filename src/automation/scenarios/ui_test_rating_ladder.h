// Scenarios of the rating ladder: two won ladder races at two distances, each checking that
// the distance chosen before the race is still the chosen one when the player comes back.
// They run through the real lobby, ladder screen and race on the offline ladder.
#pragma once

#include <string>

#include "automation/ui_test_with_races.h"
#include "engine/runtime/object.h"
#include "wire/Distance.h"

class Settings;

class UITestRatingLadder : public UITestWithRaces {
  REFLECTED;

 public:
  Ptr<Settings> settings;

  Routine Init();
  Routine RatingLadderSelectedDistanceDoesNotChangedAfterRace();

  // The toggle of a distance in the ladder's row ("01-Radio-1-8" ...).
  static std::string RadioButton(wire::Distance distance);

 protected:
  Routine OpenLadder();
  Routine CheckRatingLadderRace(wire::Distance distance);
};
