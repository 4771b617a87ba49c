// The race pass's tier track: a row per tier with its free and premium prize, each with a claim
// button while the prize waits in a reached tier, a lock while the premium track is locked and a
// mark once claimed; and the tier skip for premium funds. A claim sends one prize of one tier and
// shows what it gave in the reward popup; a skip raises the tier. A failure leaves the tier as it
// was, and the input lock ends with the answer. Components of the race pass screen; main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class BigRewardController;
class Planimator;
class Settings;
class UIManager;
class UiButton;
class UiRect;
class UiScrollRect;
class UiText;

namespace RacePass {

class RacePassHelper;
class RacePassRequests;

class TierReward : public Component {
  REFLECTED;

 public:
  static constexpr const char* FundsLocalizationKey = "funds";
  static constexpr const char* PremiumFundsLocalizationKey = "labelGoldPack";

  // Set from the template.
  Ref<BigRewardController> _rewardController;
  Ref<SceneObject> _lockIcon;
  Ref<SceneObject> _claimedRewardRoot;
  Ref<SceneObject> _claimedState;
  Ref<UiButton> _claimedRewardButton;

  bool IsPremium = false;
  bool IsUnlocked = false;
  Event<TierReward*> Claimed;

  void Init(RacePassHelper& helper, const Ptr<wire::Prize>& prize, bool premium);
  void UpdatePremiumLockState(bool unlocked);
  void SetClaimable(bool claimable, bool claimed);
  void Claim() { Claimed.Fire(this); }
};

class TierRewards : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<TierReward> _freeReward, _premiumReward;
  Ref<UiText> _tier;
  Ref<Planimator> _planimator;
  std::string _passedTierAnimation = "Passed";
  std::string _currentTierAnimation = "Current";
  std::string _futureTierAnimation = "Future";

  Event<TierReward*, int32_t> Claimed;

  void Init(RacePassHelper& helper, const Ptr<wire::RacePassTierInfo>& info, int32_t tier);
  int32_t Tier() const { return tier_; }
  // The tier's position less the player's tier, plus one: below 1 for a reached tier.
  int32_t TiersDifference() const;
  TierReward* FreeReward() const { return _freeReward.get(); }
  void Refresh(bool premiumUnlocked);
  void PlayRewardAnimation();
  bool HasAnyRewardAvailableForClaim() const;
  bool CanClaim(const TierReward& view) const;

 private:
  void OnViewClaimed(TierReward* view);
  Ref<RacePassHelper> helper_;
  int32_t tier_ = 0;
};

class TiersRewardsHandler : public Component {
  REFLECTED;

 public:
  static constexpr const char* RacePassLocalizationKey = "lblRacePass";

  Inject<UIManager> uiManager{this};
  Inject<RacePassHelper> racePassHelper{this};
  Inject<RacePassRequests> requests{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<SceneObject> _tierRewardParent;
  std::string _tierRewardPrefab;
  Ref<UiScrollRect> _scrollRect;

  // A claim's reward popup has closed, or its answer was lost and the sync has brought the
  // server's state; the rows were refreshed.
  Event<> Claimed, RewardsUpdated;

  void CreateRewards();
  void UpdateRewards(bool premiumUnlocked);
  TierRewards* GetFirstAvailableForClaimReward() const;
  const std::vector<Ref<TierRewards>>& Rewards() const { return rewards_; }
  void Claim(TierReward* view, int32_t tier);

  void Awake() override;

 private:
  void ShowRewards(const Ptr<wire::PrizeAwardResult>& award);
  [[nodiscard]] Routine ScrollToFirstAvailable();
  std::vector<Ref<TierRewards>> rewards_;
  std::vector<Ptr<SceneObject>> rows_;
};

class LevelSeller : public Component {
  REFLECTED;

 public:
  Inject<RacePassRequests> requests{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<UiText> _priceLabel;
  Ref<UiButton> _buyButton;

  // A tier was bought, or the answer to the skip was lost and the sync has brought the tier.
  Event<> LevelBought;

  void Init(int32_t price);
  void UpdateView(bool isAvailable);
  void Buy();
  int32_t Price() const { return price_; }

  void Awake() override;

 private:
  int32_t price_ = 0;
};

}  // namespace RacePass
