#pragma once
// Offline leaderboards: the distance, car introduction, short-term, league and season boards are
// made up locally, each call anew, except the season's standings, which are drawn once for the
// life of the offline world and sorted by score. Generated players take fresh offline ids. The
// near-player short term board stays the base service's and still asks the server.

#include <vector>

#include "offline/offline_world.h"
#include "teams/leaderboards/leaderboard_manager.h"

class OfflineLeaderboardManager : public LeaderboardManager {
  REFLECTED;

 public:
  OfflineLeaderboardManager();
  ~OfflineLeaderboardManager() override;

  Inject<OfflineWorld> world{this};

  void GetLeaderboard(wire::Distance distance,
                      const Ptr<List<Ptr<wire::CarClassTier>>>& classAndTiers,
                      std::optional<int32_t> carId,
                      Callback<Ptr<wire::LeaderboardResponse>> onSuccess,
                      Callback<Failure> onFailure) override;
  void GetCarIntroLeaderboard(int32_t eventId, int32_t offset, int32_t size,
                              Callback<Ptr<wire::CarIntroLeaderboardResponse>> onSuccess) override;
  void GetLeagueLeaderboard(int32_t eventId, int32_t leaderboardSize,
                            const Ptr<wire::LeaderboardEventGroup>& eventGroup,
                            Callback<Ptr<wire::LeagueLeaderboardResponse>> onSuccess,
                            Callback<Failure> onFailure) override;

  // The top `leaderboardSize` of bots, a tenth of a second apart from 30 s.
  void GetShortTermLeaderboard(int32_t eventId, int32_t leaderboardSize,
                               Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
                               Callback<Failure> onFailure) override;

  // Ranks offset+1 .. offset+size of bots; the transfer line halfway.
  Ptr<wire::LeagueLeaderboardResponse> GenerateLeagueLeaderboard(
      const wire::LeagueLeaderboardRequest& request);

 protected:
  // A hundred players with the player at rank 60, for a season that ended a day ago.
  void GetSeasonLeaderboard(std::optional<int32_t> seasonId,
                            std::optional<wire::SeasonLeague> seasonLeague, bool isDrift,
                            Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess,
                            Callback<> onFailure, bool withUILock) override;

 private:
  // The hundred generated players of the drag (0) or drift (1) standings, best first.
  const std::vector<Ptr<wire::LeaderboardEntry>>& SeasonStandings(bool isDrift);
  std::vector<Ptr<wire::LeaderboardEntry>> seasonStandings_[2];
};
