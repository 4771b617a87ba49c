// What the player sees when a race's start or end request fails with a server error: the
// race gives up and the lobby comes back, the error's alert names it (a race time-out shows
// none), and once the alert is confirmed the lobby settles. Every request goes through a
// client that fails it at once with the code the scenario chose.
#pragma once

#include <functional>
#include <optional>

#include "automation/ui_test_with_races.h"
#include "wire/ResponseError.h"

class UIManager;
class Settings;

class UITestRaceRequestErrors : public UITestWithRaces {
  REFLECTED;

 public:
  class MockClient;
  class MockLobbyRequestsManager;
  class MockStartRaceLobbyRequestsManager;

  Ptr<UIManager> uiManager;
  Ptr<Settings> settings;
  Ptr<MockClient> client;

  Routine Init();
  Routine CareerRaceStartErrors();
  Routine CareerRaceEndErrors();
  Routine RatingLadderRaceStartErrors();
  Routine RatingLadderRaceEndErrors();

 private:
  Routine RaceStartErrors(const TypeInfo* race);
  Routine RaceEndErrors(const TypeInfo* race);
  Routine EndDragRace();
  Routine ValidateError();
  Routine ValidateNoAlert();
  Routine WaitForLobby();
  void LoadRace(const TypeInfo* race);
};
