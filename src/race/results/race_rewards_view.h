#pragma once

// The awards panel of the race result screen. It turns the awards the server returned into
// one row per kind (the race prize with its manager multiplier, skill bonus, bonus funds,
// team bonus, team points, consumables, the real-time stake and bank fee), keeps each row's
// cash for the count-up, works out the total the screen shows and whether the double-reward
// video stays on offer. It only shows what the award records say: the multiplier on the race
// prize, the team-bonus estimate, the sum and the repair cost are its only arithmetic.

#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class AutoCount;
class FullPlayerStatistics;
class RewardPrize;
class Settings;
class UiPicture;
class UiRect;
class UiText;

class RaceRewardsView : public Component {
  REFLECTED;

 public:
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<SceneObject> rewardsPanel;
  Ref<UiText> currencyRacePrizeLabel, currencyRacePrizeCount;
  Ref<SceneObject> skillPrizeRoot, bonusFundsRoot, teamBonusRoot, rcPointsRoot, consumableRoot;
  Ref<UiText> skillPrizeCount, bonusFundsCount, teamBonusCount, rcPointsCount, consumableCount;
  Ref<UiPicture> consumableIcon, consumableMultiIcon;
  Ref<SceneObject> rtmPrizeRoot, rtmBankFeeGO;
  Ref<UiText> rtmBetPrizeCashCount, rtmBetPrizeGoldCount, rtmBetPrizeLabel, rtmBankFee;
  Ref<UiText> totalCashCount, totalGoldCount;
  Ref<AutoCount> totalCashAutoCount;
  Ref<SceneObject> videoAdGo;

  void Init(Settings* settings, wire::EventType eventType);
  void InitRTMInfo(const Ptr<wire::RaceAwards>& award);
  void DisableRTMInfo();
  // From the award result of the statistics.
  void SetPrizes(const FullPlayerStatistics& stats, bool finished, int totalMaintenance);
  // From the older award record of the statistics.
  void SetDeprecatedPrizes(const FullPlayerStatistics& stats, bool finished, int totalMaintenance);
  void DisableRewardsPanel();

  void RecordRowCash(SceneObject* row, int cash);
  int GetRowCash(SceneObject* row) const;
  // The object of the race prize row: the parent of its amount.
  SceneObject* RacePrizeRow() const;
  bool IsRewardsPanelVisible() const;
  // The rows that take part in the count-up, in order, with their cash.
  std::vector<std::pair<UiRect*, int>> GetVisibleRows() const;
  void SetDisplayedTotal(int value);
  void UpdateTotalFunds() { SetDisplayedTotal(totalFunds_); }
  // Counts the total up by the amount a watched video added; the total itself stays. A wallet
  // held for the video counts up once the total has landed.
  void UpdateTotalFundsByAnimation(int modifier);
  // The top bar keeps the wallet it shows while the double-reward video plays and its prize is
  // paid (the answer lands in the profile before the total counts it), unless another screen
  // holds it already. A video that pays nothing, or leaving first, shows the profile's at once.
  void HoldWalletForTheVideo();
  void ReleaseWalletHold();
  // Rewarded videos stay off for the first races of the career.
  bool IsPastProgressionFunnel() const;

  int Funds() const { return funds_; }
  int TotalFunds() const { return totalFunds_; }
  bool VideoOfferWatched = false;
  bool ShouldCheckForVideoAdDoubleReward = false;
  // The double-reward video waits for the end of the first career races on the newer result
  // screen; the older rewards screen clears this and offers it to any winner.
  bool videoAfterOnboarding = true;

  // "  <cash> 1500"
  static std::string CashAmount(int amount);
  // The red estimate of the team bonus: "labelMoneyFormat" with "{money}" as "0/" and it.
  static std::string TeamEstimateText(int estimate);
  // One "labelLimitExceeded" ticker per consumable kind of the older award's overflow, when any
  // amount overflowed, and per booster kind of its booster overflow when boosters were won and
  // any overflowed.
  static void ShowOverflowTickers(const wire::RaceAwards& awards);
  // "- <cash> 200" for a negative total.
  static std::string CashTotal(int amount);
  // A multiplier with at most two decimals: 1.5, 1, 1.25.
  static std::string Multiplier(double m);

 private:
  void SetBonusPrizes(const Ptr<wire::BonusAward>& bonus);
  void SetConsumables(const Ptr<wire::Prize>& collected);
  void SetTeamBonus(const Ptr<wire::BonusAward>& bonus, bool finished);
  void CheckVideoRow(const Ptr<wire::BonusAward>& bonus);
  // The passive team bonus of the first league level, in whole percent; false without a team
  // configuration.
  bool TeamBonusEstimate(int& percent) const;
  bool TeamUnlocked() const;
  void ShowConsumables(const std::vector<std::pair<wire::Consumable, int>>& kinds);
  void CountHeldWalletUp();
  void OnDisable() override { ReleaseWalletHold(); }

  Settings* settings_ = nullptr;
  bool walletHeld_ = false;
  wire::EventType eventType_ = wire::EventType::CAREER;
  int funds_ = 0;
  int totalFunds_ = 0;
  std::vector<std::pair<Ref<SceneObject>, int>> rowCash_;
};

// What a won career race brought beyond the race itself.
namespace RewardsHelper {

// The rewards of the stage the last race completed; null when the stage did not change.
Ptr<List<Ptr<RewardPrize>>> GetStageRewardsAfterLastRaceInStage(Settings* settings);
// The first car among the rewards, or null.
Ptr<wire::PrizeCar> GetPrizeCarFromRewards(const Ptr<List<Ptr<RewardPrize>>>& rewards);

}  // namespace RewardsHelper
