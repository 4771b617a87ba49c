// The game-event service of offline mode: every event request is answered at once, before the
// call returns, from the offline world's builders; nothing is sent and no request fails. The
// event sync hands the current car its events, prepare answers are made once per event and
// kept, the start answer carries a recorded opponent, and the end answer the offline awards.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/random.h"
#include "events/game_event_manager.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/shop/offline_shop_builders.h"
#include "offline/teams/offline_team_builders.h"
#include "wire/Distance.h"
#include "wire/LeaderboardEntry.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/SimpleRealtimeStatusResponse.h"

namespace wire {
class OpponentGame;
}  // namespace wire
class ResponseHandler;

class OfflineGameEventManager : public GameEventManager {
  REFLECTED;

 public:
  // The prize kinds the league places' prizes are made of.
  enum class PrizeType : int32_t {
    Funds = 0,
    PremiumFunds = 1,
    Blueprints = 2,
    UpgradeCards = 3,
    RedrawCards = 4,
    Consumables = 5,
    ConsumablesEngine = 6,
    ConsumablesNitrous = 7,
    ConsumablesTire = 8,
    ConsumablesTransmission = 9,
    PrizeCars = 10,
    RandomCar = 11,
    Coupons = 12,
    PrizeBoxes = 13,
    CarBoosters = 14,
    CarBoosterPower = 15,
    WildCards = 16
  };
  // The server-localized name of every league place made here: an empty id column, then the
  // same test name as the key and in each language's column.
  static const std::string NAME_DIVISION;

  void PrepareGameEvent(const Ptr<GameEventModel>& model, Callback<> callback) override;
  void PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                   Callback<std::exception_ptr> onFailure) override;
  void StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess, Callback<> onFailure) override;
  void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
               Callback<> onSuccess, Callback<> onFailure, bool cheatWin = false,
               bool disqualified = false) override;
  void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                     Callback<> onFailure) override;
  void GetClanStats(std::optional<int32_t> eventId, Callback<Ptr<wire::ClanRaceStats>> onSuccess,
                    Callback<> onFailure) override;
  // Hands the current car's event of the model's type the preset league status (made once:
  // an active league ending in ten minutes with the player third).
  void PrepareRealTime(const Ptr<GameEventModel>& model, Callback<> callback) override;
  // Makes the event's prepare answer unless it has one: the signed race cache and one
  // opponent per race (four rivals for the underground), with the event's hand-picked car and
  // distance.
  virtual void InitPrepareResponse(const Ptr<GameEvent>& event);
  // The underground's four rivals of the event's stage, in cars of the player's class.
  Ptr<List<Ptr<wire::ShortOpponentGame>>> CreateUndergroundRivals(const GameEvent& event);

  // Presets of the automation. A league passed as null stays absent.
  void SetRealtimeBetResponse(const Ptr<wire::RealtimeLeague>& active,
                              const Ptr<wire::RealtimeLeague>& completed,
                              const Ptr<wire::RealtimeLeague>& upcoming,
                              const Ptr<wire::RealtimeLeague>& activeTeam,
                              const Ptr<wire::RealtimeLeague>& completedTeam,
                              const Ptr<wire::RealtimeLeague>& upcomingTeam,
                              std::optional<wire::Distance> distance = std::nullopt);
  const Ptr<wire::SimpleRealtimeStatusResponse>& RealtimeBetResponse() const { return response_; }
  // The one clock of the offline world's real-time leagues: they run by the hour of server
  // time, so the drag and drift leagues and the drag distance all change at the next full hour.
  // In seconds from now, at least 1.
  int32_t SecondsToLeagueHourEnd() const;
  // The player's place is clamped to the places; the score lies in that place's band.
  Ptr<wire::RealtimeLeague> CreateActiveLeague(int32_t secondsToEnd,
                                               std::optional<int32_t> playerPlace);
  Ptr<wire::RealtimeLeague> CreateUpcomingLeague(int32_t secondsToStart);
  Ptr<wire::RealtimeLeague> CreateCompletedLeague(std::optional<int32_t> playerPlace);
  // Six places from 0 to 1200 points whose prizes show every kind of prize icon.
  Ptr<List<Ptr<wire::RealtimeLeaguePlace>>> CreatePlacesForIconsCheck();
  Ptr<wire::RealtimeLeaguePlace> CreateRealTimeLeaguePlace(int32_t lowerScore,
                                                           const Ptr<wire::Prize>& prize);
  // A prize with fixed test contents for each kind listed; an empty list gives an empty prize.
  Ptr<wire::Prize> CreatePrize(const std::vector<PrizeType>& kinds);

  Inject<ResponseHandler> responseHandler{this};
  Inject<OfflineWorld> world{this};
  Inject<OfflineTeamBuilders> teamBuilders{this};
  Inject<OfflineShopBuilders> shopBuilders{this};
  Inject<OfflineRaceBuilders> raceBuilders{this};
  Inject<OfflineGarageBuilders> garageBuilders{this};

 protected:
  void LoadEvents(Callback<> onSuccess) override;

 private:
  Ptr<::PlayerCar> Current() const;
  // The underground's entry: the fee is paid and the challenge starts at its first stage.
  void PayUndergroundEntry(GameEvent& event);
  // A stage race costs an attempt as it starts, as a server counts a race it has signed: a
  // race that never ends (a stalled engine sends no end) stays lost. The start of the last
  // attempt ends the run at once, so a race that never ends leads nowhere but out of it; the
  // race's end, should it come, takes the run up again to judge the race.
  void CountUndergroundStart(GameEvent& event);
  // The run a last attempt ended at its start, brought back for the race's end.
  void ResumeLastAttempt(GameEvent& event);
  // A run whose attempts are spent is over; true when it was. Asked before a request that only
  // comes once a race is done, a stage race still marked as under way never ended.
  bool EndSpentUndergroundRun(GameEvent& event);
  // After an underground race: a win gives the attempt back and goes on to the next stage
  // (with new rivals) or ends the challenge with its grand prize; a loss keeps the attempt
  // spent, and the last one ends the run, which may be entered again.
  void AdvanceUnderground(GameEvent& event, wire::RaceEndResponse& end);
  // The underground race's rival is the one picked from the stage's offer.
  static void RaceThePickedRival(const GameEvent& event, wire::OpponentGame& game);
  void SetPlayerPlace(wire::RealtimeLeague& league, int32_t place);

  Random rnd_;
  Ptr<wire::SimpleRealtimeStatusResponse> response_;
  // The real-time answer is the world's own hourly league, not one the automation set.
  bool hourlyLeague_ = false;
  // The player's best run in each event raced, by event id: the prepare answers made after a
  // reset carry it again.
  std::map<int32_t, Ptr<wire::LeaderboardEntry>> bestRuns_;
  // The underground events, by id, whose started stage race has not ended yet.
  std::set<int32_t> undergroundRacesUnderWay_;
  // The stage and losses of each run whose last attempt is under way, by event id.
  struct RunUnderWay {
    int32_t race = 0;
    int32_t loss = 0;
  };
  std::map<int32_t, RunUnderWay> lastAttempts_;
};
