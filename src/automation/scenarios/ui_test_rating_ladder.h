// Scenarios of the rating ladder: two won ladder races at two distances, each checking that
// the distance chosen before the race is still the chosen one when the player comes back.
// They run through the real lobby, ladder screen and race on the offline ladder.
#pragma once

#include <string>

#include "automation/scenarios/ui_test_career.h"
#include "wire/Distance.h"

class UITestRatingLadder : public UITestCareer {
  REFLECTED;

 public:
  Routine Init();
  Routine RatingLadderSelectedDistanceDoesNotChangedAfterRace();

  // The toggle of a distance in the ladder's row ("01-Radio-1-8" ...).
  static std::string RadioButton(wire::Distance distance);

 protected:
  Routine OpenLadder();
  Routine CheckRatingLadderRace(wire::Distance distance);
};
