#pragma once

// The drag race of a game event: the event's briefing has prepared it (its answer is kept in
// the event); the race sends the start through the game-event service, races the opponent of
// the start answer, sends the end with the player's run and shows the result screens (a won
// leaderboard race without the win banner, and with the new place when it moved), then leads
// where the event goes on: the underground's opponents or reward, the car introduction's
// season, a team tournament's result, or the lobby. A missing preparation or a failed start or
// end request leaves for the lobby; an end answer that comes after the player left, or after an
// interruption, is kept by the service but not shown.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include "race/modes/two_car_race.h"

class GameEvent;
class GameEventManager;
namespace wire {
class Prize;
class RaceAwards;
}  // namespace wire

class GameEventRace : public TwoCarRace {
  REFLECTED;

 public:
  // The event type the briefing last started (the active profile's cross-session value), or -1
  // for none or without a profile (a race without one runs as a training race).
  static int32_t LastPlayedEventType();

  Inject<::GameEventManager> GameEventManager{this};
  Ptr<::GameEvent> GameEvent;
  Ptr<wire::RaceAwards> awards;
  bool awesomeRaceIsShown = false;

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  void InitRace() override;
  void SendEndRace() override;
  void OpenResultView() override;
  void ProcessAfterRace() override;
  virtual void OnStartSucces();

  // The event's used boosters include a power, grip or nitro boost.
  bool HasCarBoosters() const;
  // A team tournament's race: the opponent game at the event's count of raced games keeps the
  // result (won, and the engine did not stall) until the next sync, and the event's tile is
  // drawn again from the event. Nothing for other events.
  void MarkTeamTournamentRace();

  // Where the player goes once the result screen closes.
  enum class AfterRace {
    Lobby,
    ClearAnswersThenLobby,
    UndergroundOpponents,
    PrepareThenUndergroundOpponents,
    UndergroundReward,
    CarIntroSeason,
    PrepareThenCarIntroSeason,
    TeamResult,
    TeamDayResult,
  };
  // `activationPassed`: the event's next activation is set and lies before the server's now.
  // `undergroundPrize`: the end answer's awards carry an underground prize that is not empty.
  static AfterRace NextAfterRace(wire::EventType type, wire::EventState state, bool interrupted,
                                 bool prepareValid, bool activationPassed, bool undergroundPrize);
  // A prize with none of the fields that give the player something.
  static bool IsPrizeEmpty(const wire::Prize* prize);
  static bool IsLeaderboardEvent(wire::EventType type);
  // Leaderboard events go to their result without the win banner.
  bool HasWinScreen() const override;

 protected:
  bool ReportsRaceEnd() const override { return true; }
  void OnEndSuccess();
  bool CheckForAwesomeRace();
  void PrepareAgainThen(void (GameEventRace::*open)());
  void OpenUndergroundOpponents();
  void OpenUndergroundReward(const Ptr<wire::Prize>& prize);
  // The team tournament's race result, or its day result once the day is completed; the
  // lobby loads when it closes.
  void OpenTeamResult(bool dayCompleted);
  void OpenCarIntroSeason();
};
