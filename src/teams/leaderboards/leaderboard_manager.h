#pragma once
// The player leaderboards: distance, car introduction, short term, league and season. Builds
// the requests, completes season answers from the current season, and keeps two caches: car
// introduction answers per event for the configured period, and season standings per season
// in the active profile's session (the season service clears those). Team leaderboards belong
// to the team service.
//
// Main thread only. Answers are shared with the caches: callers read them and change nothing.
// Offline mode derives from this class and answers the virtual operations locally.

#include <cstdint>
#include <optional>
#include <utility>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class Client;
class SeasonManager;
class Settings;

class LeaderboardManager : public Object {
  REFLECTED;

 public:
  // A car introduction answer with the device time (milliseconds) it arrived; an answer that
  // came while the current car had no car introduction never ages.
  using CarIntroEntry = std::pair<int64_t, Ptr<wire::CarIntroLeaderboardResponse>>;
  static constexpr int64_t kNeverAges = INT64_MAX;

  LeaderboardManager();
  ~LeaderboardManager() override;

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<SeasonManager> seasonManager{this};

  // The best times over a distance; an empty tier list is sent as an empty list, none as none.
  virtual void GetLeaderboard(wire::Distance distance,
                              const Ptr<List<Ptr<wire::CarClassTier>>>& classAndTiers,
                              std::optional<int32_t> carId,
                              Callback<Ptr<wire::LeaderboardResponse>> onSuccess,
                              Callback<Failure> onFailure);
  // Cached by event alone: another offset or size within the period gets the cached answer.
  virtual void GetCarIntroLeaderboard(int32_t eventId, int32_t offset, int32_t size,
                                      Callback<Ptr<wire::CarIntroLeaderboardResponse>> onSuccess);
  // The top of a short-term board.
  virtual void GetShortTermLeaderboard(int32_t eventId, int32_t leaderboardSize,
                                       Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
                                       Callback<Failure> onFailure);
  // Seven entries around the player's place (rank - 3 on; not clamped at the top).
  virtual void GetNearPlayerShortTermLeaderboard(
      int32_t eventId, int32_t playerRank,
      Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess, Callback<Failure> onFailure);
  virtual void GetLeagueLeaderboard(int32_t eventId, int32_t leaderboardSize,
                                    const Ptr<wire::LeaderboardEventGroup>& eventGroup,
                                    Callback<Ptr<wire::LeagueLeaderboardResponse>> onSuccess,
                                    Callback<Failure> onFailure);
  // From the session's cache when it holds the season (the flag says so), else asked for.
  void GetSeasonStandingLeaderboard(int32_t seasonId,
                                    Callback<Ptr<wire::SeasonLeaderboardResponse>, bool> onSuccess,
                                    Callback<> onFailure, bool withUILock);
  // The standings of the active stage of a track; never cached.
  void GetSeasonStageLeaderboard(std::optional<wire::SeasonLeague> seasonLeague, bool isDrift,
                                 Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess,
                                 Callback<> onFailure);

 protected:
  virtual void GetSeasonLeaderboard(std::optional<int32_t> seasonId,
                                    std::optional<wire::SeasonLeague> seasonLeague, bool isDrift,
                                    Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess,
                                    Callback<> onFailure, bool withUILock);

 private:
  // Completes a season answer (empty lists, the season's interval, number and prizes, a last
  // prize down to the last rank), caches it by season id, then hands it on.
  Callback<Ptr<wire::SeasonLeaderboardResponse>> SuccessGetSeasonLeaderboard(
      std::optional<int32_t> seasonId, Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess);

  Map<int32_t, CarIntroEntry> carIntroLeaderboards_;
};
