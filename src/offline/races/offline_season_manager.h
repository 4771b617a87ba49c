#pragma once
// Offline season service: builds the offline season (twenty daily stages around today,
// alternating drag and drift, with a qualification on each track), its place prizes and the
// season configuration, answers the season status at once and remembers no stage
// leaderboards across sessions.

#include "events/season_manager.h"

class OfflineSeasonManager : public SeasonManager {
  REFLECTED;

 public:
  OfflineSeasonManager();
  ~OfflineSeasonManager() override;

  void SendSeasonStatus(Callback<> onSuccess, Callback<> onFailure) override;
  std::vector<int64_t> LoadLastStageLeaderboardUserId(const std::vector<int64_t>& data,
                                                      bool isDrift) override;
  std::vector<int64_t> SaveStageLastLeaderboardUserId(const std::vector<int64_t>& userIds,
                                                      bool isDrift) override;

  Ptr<wire::Season> CreateSeason() const;
  // A day-long stage starting `dayShift` days from today, 600 s before now.
  Ptr<wire::SeasonStageInfo> CreateSeasonStage(int32_t dayShift, bool isDrift) const;
  static Ptr<wire::SeasonGroup> CreateSeasonGroup(wire::SeasonLeague league, int32_t groupNumber);
  static Ptr<wire::PlacePrize> CreatePlacePrize(int32_t place, int32_t funds, int32_t premiumFunds,
                                                int32_t seasonPoints, int32_t couponAmount,
                                                wire::PrizeBoxType prizeBox,
                                                wire::Consumable consumable,
                                                wire::WildCardType wildCard,
                                                wire::UpgradeCategory blueprintCategory,
                                                int32_t carId, bool randomCar);
  // Leaves every stage and qualification of the active season open to any car up to rank 1000.
  void RemoveStageRestrictions();
  static Ptr<wire::SeasonConfig> CreateSeasonConfig();
  static Ptr<wire::SeasonLeagueConfig> CreateLeagueConfig(int32_t topPercent,
                                                          std::optional<int32_t> tailPercent);
};
