// The player's season: two independent tracks, drag and drift, each with a qualification and
// then timed stages in league groups. Answers what the screens ask (is it running, which stage
// is active, next or previous, the player's league and its name) and remembers until when the
// season data may be trusted. The record lives in the active profile; "now" is the server
// time. Operations with `isDrift` pick the drift track when true. A service; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Profile;
class Settings;
class UIManager;

class SeasonManager : public Object {
  REFLECTED;

 public:
  SeasonManager();
  ~SeasonManager() override;

  // The profile's season when it has an id; null otherwise.
  Ptr<wire::Season> Season() const;
  bool HasSeason() const;
  int64_t SeasonLastModified() const;
  bool SeasonIsActive() const;
  Ptr<wire::SeasonGroup> GetSeasonGroup(bool isDrift) const;
  bool IsParticapatingInSeason() const;
  // The stored record's previous season, with or without a season id of its own.
  std::optional<int32_t> GetPreviousSeasonId() const;
  // After a season race: the answer's drag and drift groups replace the season's.
  void SyncSeasonGroups(const Ptr<wire::SeasonRaceEndResponse>& response);
  // Sorts the stages by start, stores the season, renews the validity times and takes the
  // end-of-season and end-of-stage rewards.
  void SetSeason(const Ptr<wire::Season>& season);

  Ptr<wire::SeasonStageInfo> GetQualificationStage(bool isDrift) const;
  // The qualification while there is one, else the running stage.
  Ptr<wire::SeasonStageInfo> GetActiveStage(bool isDrift) const;
  Ptr<wire::SeasonStageInfo> GetNextStage(bool isDrift) const;
  Ptr<wire::SeasonStageInfo> GetPrevStage(bool isDrift) const;
  bool HasAnyStage(bool isDrift) const;
  // The track's group has a number and a stage is running for it.
  bool HasLeaderboardOfActiveStage(bool isDrift) const;

  // No league during the qualification.
  std::optional<wire::SeasonLeague> GetLeague(bool isDrift) const;
  static std::string GetLeagueName(std::optional<wire::SeasonLeague> league);
  int64_t GetSeasonTimeLeftInSeconds(const Ptr<wire::Season>& season) const;
  // "Season N", or empty without a number.
  static std::string GetSeasonNameNumber(const Ptr<wire::Season>& season);
  // The number as above; month (localized) and year of the season's end in UTC, empty
  // without an end.
  static void GetSeasonNames(const Ptr<wire::Season>& season, std::string& number,
                             std::string& month, std::string& year);
  static int64_t GetSeasonActiveIntervalEnds(const Ptr<wire::Season>& season);
  // The server's localized name, else the text of the title resource.
  static std::string GetStageName(const Ptr<wire::SeasonStageInfo>& stage);

  // The track's qualification config without a league, else that league's; null when absent.
  Ptr<wire::SeasonLeagueConfig> GetLeagueOrQualificationConfig(
      bool isDrift, std::optional<wire::SeasonLeague> league) const;
  // Leagues in order, counting only those the track configures.
  std::optional<wire::SeasonLeague> GetFirstLeague(bool isDrift) const;
  std::optional<wire::SeasonLeague> GetPreviousLeague(bool isDrift,
                                                      wire::SeasonLeague league) const;
  std::optional<wire::SeasonLeague> GetNextLeague(bool isDrift, wire::SeasonLeague league) const;
  // From this position on a player drops a league.
  std::optional<int32_t> GetLeagueDownRank(bool isDrift, wire::SeasonLeague league) const;
  // Up to this position a player moves up; -1 lets nobody up.
  std::optional<int32_t> GetLeagueOrQualificationUpRank(
      bool isDrift, std::optional<wire::SeasonLeague> league) const;

  // Now is before the track's validity time.
  bool IsSeasonValid(bool isDrift) const;
  int32_t ValidTimestamp(bool isDrift) const;

  // Asks the server for the season (its answer reaches SetSeason first), then renews the
  // validity times whatever the outcome.
  virtual void SendSeasonStatus(Callback<> onSuccess, Callback<> onFailure);
  // Status first; then the league tournament when the track's data is valid, else the lobby.
  void OpenLeagueTournamentScreen(bool isDrift);
  // Empties the session's season leaderboards of the active profile.
  void ClearLeaderboardsCache();
  // The remembered user ids of the active stage's leaderboard: stored as
  // [season id, stage id, ids...]; another season or stage gives none.
  virtual std::vector<int64_t> LoadLastStageLeaderboardUserId(const std::vector<int64_t>& data,
                                                              bool isDrift);
  virtual std::vector<int64_t> SaveStageLastLeaderboardUserId(const std::vector<int64_t>& userIds,
                                                              bool isDrift);

  Inject<::Settings> settings{this};
  Inject<Client> client{this};
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};

 protected:
  void PostConstruct();
  virtual void Dispose();

 private:
  void OnProfileSwitched(const Ptr<::Profile>& profile);
  Ptr<wire::Season> ProfileSeason() const;
  enum class Which { Active, Next, Previous };
  int32_t StageIndex(bool isDrift, Which which) const;
  // Indexes into the season's stages, -1 for none.
  int32_t GetActiveStageIndex(bool isDrift) const { return StageIndex(isDrift, Which::Active); }
  int32_t GetNextStageIndex(bool isDrift) const { return StageIndex(isDrift, Which::Next); }
  int32_t GetPrevStageIndex(bool isDrift) const { return StageIndex(isDrift, Which::Previous); }
  Ptr<wire::SeasonStageInfo> StageAt(int32_t index) const;
  void UpdateValidTimestamp();
  int64_t Now() const;
};
