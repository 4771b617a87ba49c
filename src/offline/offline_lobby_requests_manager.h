// The lobby requests of offline mode: the lobby sync and the career race answer at once from
// the offline world, before the call returns; no request is sent and no failure is reported.
// Every race is decided by time against the opponent's run (OfflineRaceResult), and counted on
// the raced car's tally; a scenario may preset career and car-series races to be won whatever
// the times (OfflineWorld). Main thread only.
#pragma once

#include "lobby/lobby_requests_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "wire/EventType.h"

class OfflineLobbyRequestsManager : public LobbyRequestsManager {
  REFLECTED;

 public:
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<> onFailure) override;
  void StartRaceCareer(int32_t rentCarId, Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess,
                       Callback<> onFailure) override;
  void EndRaceCareer(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                     bool cheatWin, bool disqualified, int32_t rentCarId,
                     Callback<Ptr<wire::CareerRaceEndResponse>> onSuccess,
                     Callback<> onFailure) override;
  void StartRaceRatingLadder(Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess,
                             Callback<> onFailure) override;
  void EndRaceRatingLadder(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                           bool cheatWin,
                           Callback<Ptr<wire::RatingLadderRaceEndResponse>> onSuccess,
                           Callback<> onFailure) override;
  void StartRaceCarSeries(Callback<Ptr<wire::CarSeriesRaceStartResponse>> onSuccess,
                          Callback<> onFailure) override;
  // A car-series race is won by the faster run: the answer's race number is then one past the
  // current series' and, when that completes the series, the profile holds the series prize; a
  // lost race keeps the series' race number and pays no prize. The series itself is left for the
  // race to move on. Without a current series the answer carries only the result, so the race
  // still ends.
  void EndRaceCarSeries(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                        bool cheatWin, Callback<Ptr<wire::CarSeriesRaceEndResponse>> onSuccess,
                        Callback<> onFailure) override;
  // The league tournament's race, drag or drift alike: the built-in opponent at the active
  // stage's distance, the drift start point of the day dock and the current car's physics; a
  // drag end is decided by time as the ladder's is, a drift end is won by a run that scored.
  void StartRaceLeagueTournament(bool isDrift,
                                 Callback<Ptr<wire::SeasonRaceStartResponse>> onSuccess,
                                 Callback<> onFailure) override;
  void EndRaceLeagueTournament(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                               const Ptr<wire::DriftRaceDetails>& driftRaceDetails, bool cheatWin,
                               Callback<Ptr<wire::SeasonRaceEndResponse>> onSuccess,
                               Callback<> onFailure) override;

  // The result of an end request: with a run, its time and whether it beat
  // OfflineModTimeForTests (equal times lose), or a win whatever the times when `wonAnyway`;
  // the awards of the current car for a win, none for a loss.
  Ptr<wire::RaceResult> CreateRaceResult(const Ptr<wire::RaceDetails>& details,
                                         wire::EventType type, bool wonAnyway = false);

  Inject<OfflineRaceBuilders> raceBuilders{this};
  Inject<OfflineWorld> world{this};

 private:
  // A scenario's preset that career and car-series races are won whatever the times.
  bool WinsPreset() const;
  // Names each career race's rival rank on its card, for the current car.
  void RankCareerRivals();
};
