// Scenarios of the club tournament on the offline player: the standings opened from the
// tournament's briefing with the car's club points and the time left, the final standings that
// the lobby shows by itself once a finished tournament's results are on the car, a raced-out
// briefing that closes itself when the next races come, and the renewal through the promoter.
// None of them may prepare a race of a completed event.
#pragma once

#include <cstdint>

#include "automation/ui_test.h"
#include "wire/wire_fwd.h"

class Settings;
class ApplicationEventDispatcher;

class UITestClanTournament : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine ClanEventStatsAreShownWhenClanStatsButtonIsPressed();
  Routine ClanEventFinalStatsAreShownIfReceivedFromServer();
  Routine CompletedClanRaceDetailsClosedWhenEventIsAutorefreshed();
  Routine ByClickingClanRaceRefreshPromoterIsOpened();

 protected:
  Routine OpenEventScreen();
  // The club's stats popup: in its `part` ("Live", "Over") the 500 points earned and the
  // field's value, then closed by its positive button.
  Routine CheckStatsPopup(std::string part, std::string field, std::string value);
  // The current car's club tournament completed, its next races `seconds` away, under a
  // game-event service that refuses to prepare a completed event's race.
  void SeedCompletedEvent(int64_t seconds);

  Ptr<Settings> settings;
  Ptr<ApplicationEventDispatcher> applicationEventDispatcher;
};
