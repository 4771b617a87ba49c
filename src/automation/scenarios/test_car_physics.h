// A regression check of the vehicle physics: recorded drag runs of a spread of cars, each
// replayed as the opponent in a real race scene, must finish within a millisecond of the
// recorded time. The runs are our own: RecordRuns drives every offline test car once and
// writes them; RunPhysicsTest replays them. Both run under the physics runner
// (`--runner physics`), never under the UI runner.
#pragma once

#include <string>

#include "automation/ui_test_with_races.h"
#include "events/game_event_manager.h"
#include "player/catalogue/cars.h"
#include "race/modes/game_event_race.h"
#include "wire/Distance.h"

namespace wire {
class ValidatePhysicsTestData;
class ValidatePhysicsTestDataList;
}  // namespace wire

// A game-event race that tells who finished, and when.
class ValidatePhysicsRace : public GameEventRace {
  REFLECTED;

 public:
  Callback<float> opponentFinished;
  Callback<> onPlayerFinished;

  void ReportFinish(RacingCar* car, float time) override;
};

class TestCarPhysics : public UITestWithRaces {
  REFLECTED;

 public:
  // Hands out the recorded run of the record being checked as the race's opponent.
  class MockGameEventManager : public GameEventManager {
   public:
    static inline Ptr<wire::OpponentGame> opponentGame;
    void StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                   Callback<> onFailure) override;
    void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
                 Callback<> onSuccess, Callback<> onFailure, bool cheatWin,
                 bool disqualified) override;
  };

  Ptr<MockGameEventManager> gameEventManager;
  bool opponentFinished = false;
  bool isTestFailed = false;
  float finishedTime = 0;
  std::string errorMessage;

  // The file of the runs at a distance, in the game's assets.
  static std::string DataPath(wire::Distance distance);
  static Ptr<wire::ValidatePhysicsTestDataList> LoadOpponentGameFromFile(wire::Distance distance);

  Routine Init();
  Routine RunPhysicsTest();
  Routine RecordRuns();

 private:
  Routine PhysicsTest();
  Routine CheckData(Ptr<wire::ValidatePhysicsTestData> data);
  Routine StartRace();
  // Makes a player car of the stock car current and gives it a training event on the night
  // track at the distance, then loads the race.
  Routine LoadRaceFor(Ptr<Cars::Car> stock, wire::Distance distance);
  void SetPlayerFinished();
  void SetOpponentFinished(float time);
};
