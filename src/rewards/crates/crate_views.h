// The views of the prize crates: the shop's crate widget (`CratesView`), the part it shares with
// the crate information screen (`CommonCratesView`: the one- and ten-crate buttons with the
// free-crate countdown, and the three milestone tracks with their claim buttons), and the
// free-crate countdown of the lobby's crate tile (`FreeCrateTimer`).
//
// Opened crates are shown through the prize box opener, claimed milestone rewards through the
// multi-reward popup. A failed crate request leaves every view as it was, save a purchase whose
// answer was lost and that is not sent again: its confirmation closes. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class NotificationManager;
class PrizeBoxManager;
class RewardPrize;
class Settings;
class Timer;
class UIManager;
class UiButton;
class UiPlate;
class UiRect;
class UiText;

namespace Crates {

class CarsCarouselView;
class Crates;

// A buy button: how many crates it opens and their price.
class BuyingCrateButton : public Component {
  REFLECTED;

 public:
  static constexpr const char* BuyLocalizationKey = "lblStoreWidgetCratesBuy";

  // Set from the template.
  Ref<UiRect> rectTransform;
  Ref<UiText> cratesCountLabel, priceLabel;
  Ref<UiButton> button;

  // The press runs `action`, the one of the last Init.
  void Init(Event<>::Handler action, const std::string& price, const std::string& cratesCount);
  void SetPriceLabel(const std::string& price);
  void ShowPriceLabel();
  void HidePriceLabel();
  UiRect* RectTransform() const;
  // The button's press.
  void OnPressed() { pressed_.Fire(); }

 private:
  Event<> pressed_;
};

// The single-crate button, which opens the free crate once its cool-down is over.
class SingleBuyingCrateButton : public BuyingCrateButton {
  REFLECTED;

 public:
  static constexpr const char* FreeLocalizationKey = "btnStoreWidgetCratesFree";
  static constexpr const char* TimerPrefixLocalizationKey = "lblStoreWidgetCratesFreeTimer";

  Inject<::Settings> settings{this};
  // Set from the template.
  Ref<UiText> freeLabel;
  Ref<Timer> freeBoxTimeLeft;

  // `coolDown`: seconds until the free crate; below 1 it is due now.
  void InitFreeTimer(int64_t coolDown, int64_t serverTimestamp);
  void ShowFreeState();
  void ShowCooldownState(int64_t endTimestamp);
  void ShowFreeLabel(const std::string& text);
  void HideFreeLabel();
  bool ShowingFree() const { return showingFree_; }

 private:
  bool showingFree_ = false;
};

class ICratePurchasingRewardInfoReadOnly {
 public:
  virtual ~ICratePurchasingRewardInfoReadOnly() = default;
  virtual int32_t RewardIndexForClaim() const = 0;
  virtual int32_t CratesCountForPrize() const = 0;
};

// One milestone track: its description, its progress towards the next reward, and, while it
// has unclaimed rewards, the claim button with a badge of their number.
class CratePurchasingRewardInfo : public Component, public ICratePurchasingRewardInfoReadOnly {
  REFLECTED;

 public:
  static constexpr float MaxProgressValue = 1.0f;

  // Set from the template.
  std::string localizationKey;
  int32_t rewardIndexForClaim = 0;
  Ref<UiText> descriptionLabel;
  // The bar and its filling share (0..1).
  Ref<SceneObject> progressSlider;
  Ref<UiPlate> progressFill;
  Ref<UiButton> claimButton;
  Ref<SceneObject> notice;
  Ref<UiText> notClaimedRewardsLabel;

  Event<CratePurchasingRewardInfo*> ClaimRewardPressed;

  int32_t RewardIndexForClaim() const override { return rewardIndexForClaim; }
  int32_t CratesCountForPrize() const override { return cratesCountForPrize_; }
  float Progress() const { return progress_; }

  void Init(int32_t cratesCount, const std::string& reward);
  void UpdateView(int32_t notClaimedRewardsCount, float progress);
  void UpdateNotClaimedRewardNotice(int32_t notClaimedRewardsCount);
  void UpdateProgress(int32_t notClaimedRewardsCount, float progress);
  void ClaimReward();

 private:
  int32_t cratesCountForPrize_ = 0;
  float progress_ = 0;
};

// The three milestone tracks: blueprints, a car and a featured car.
class CratePurchasingRewards : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<CratePurchasingRewardInfo> firstCratePurchasingRewardInfo, secondCratePurchasingRewardInfo,
      thirdCratePurchasingRewardInfo;

  Event<CratePurchasingRewardInfo*> ClaimRewardInvoked;

  void Awake() override;
  void OnDestroy() override;
  void Init(const Ptr<wire::CrateConfig>& crateConfig);
  void UpdateView(const Ptr<wire::CrateConfig>& crateConfig,
                  const Ptr<wire::OpenCratesInfo>& openCratesInfo);
  void SetDefaultRewardInfo();
  // Progress = opened crates modulo the milestone size, as a share of it; a milestone size
  // below 1 shows the bar empty.
  static void UpdateCratePurchasingRewardInfo(CratePurchasingRewardInfo* info,
                                              const Ptr<List<Ptr<wire::Prize>>>& availableRewards,
                                              int32_t openedCrates, int32_t cratesForReward);

 private:
  void OnRewardClaimPressed(CratePurchasingRewardInfo* info);
};

// The buy buttons and milestone tracks, as the shop's widget and the information screen both
// show them. A plain object held by its view; its subscriptions to the crate events exist
// between InitSubscriptionsOnEvents and Dispose.
class CommonCratesView : public Object {
  REFLECTED;

 public:
  static constexpr const char* FreeCrateNotificationHeaderLocalizationKey = "pshHeaderFreeCrate";
  static constexpr const char* FreeCrateNotificationLabelLocalizationKey = "pshBodyFreeCrate";

  CommonCratesView();
  ~CommonCratesView() override;

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<NotificationManager> notificationManager{this};
  Inject<PrizeBoxManager> prizeBoxManager{this};

  // Set by the owning view.
  std::string viewSource;
  Ref<SingleBuyingCrateButton> buyCrateButton;
  Ref<BuyingCrateButton> buyCratesButton;
  Ref<CratePurchasingRewards> cratePurchasingRewards;

  Ptr<wire::CrateConfig> CrateConfig() const;
  Ptr<wire::OpenCratesInfo> OpenCratesInfo() const;
  UiRect* BuyCrateButtonRect() const;

  void Init(::Crates::Crates* crates);
  void InitView();
  void InitSubscriptionsOnEvents();
  void UpdateView();
  void Dispose();
  void SendFreeCrateAvailableNotification();

  static std::string GetPriceFormat(int32_t price);
  // The prizes as the crate reports list them, e.g. "car: 12; funds: 500; ".
  static std::string GetRewardsList(const Ptr<List<Ptr<RewardPrize>>>& rewardPrizes);

  void OnCratesPurchased(Ptr<List<Ptr<RewardPrize>>> rewards, bool isFree);
  // A purchase whose answer was lost and that is not sent again (`applied`: the server took
  // it): closes the confirmation and shows the crate state the profile now holds.
  void OnPurchaseAnswerLost(bool applied);
  void OnFreeCrateClaimed();
  // A claim whose answer was lost: the tracks show what the sync brought.
  void OnClaimAnswerLost();
  void OnClaimRewardInvoked(CratePurchasingRewardInfo* rewardInfo);
  void OnRewardClaimed(Ptr<List<Ptr<RewardPrize>>> rewards);

 private:
  void BuyOne();
  void BuyTen();
  Ref<::Crates::Crates> crates_;
  Ref<CratePurchasingRewardInfo> claimingRewardInfo_;
};

// The shop's crate widget: the common view, the drop-information button and the carousel of
// the cars a crate can give.
class CratesView : public Component {
  REFLECTED;

 public:
  static constexpr const char* PlacementForAnalytics = "shop";
  static constexpr const char* CratesInfoSourceForAnalytics = "shop";

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<::Crates::Crates> crates;
  Ref<SingleBuyingCrateButton> buyCrateButton;
  Ref<BuyingCrateButton> buyCratesButton;
  Ref<CratePurchasingRewards> cratePurchasingRewards;
  Ref<UiButton> dropInfoButton;
  Ref<CarsCarouselView> carsCarouselView;

  Ptr<wire::CrateConfig> CrateConfig() const;
  // Where the free-crate tutorial points.
  UiRect* BuyCrateButtonRect() const;
  CommonCratesView* Common() const { return commonCratesView_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void InitView();
  void OpenDropInfo();

 private:
  Ptr<CommonCratesView> commonCratesView_;
  bool initialized_ = false;
};

// The countdown of the lobby's crate tile to the next free crate.
class FreeCrateTimer : public Object {
  REFLECTED;

 public:
  static constexpr const char* TimerPrefixLocalizationKey = "lblStoreWidgetCratesFreeTimer";

  // Set by the tile.
  Ref<Timer> timer;

  Event<> TimerStarted;
  Event<> TimerEnded;

  void InitTimer(int64_t coolDown, int64_t serverTimestamp);
  void StartTimer(int64_t endTimestamp);
  void OnTimerEnded();
};

}  // namespace Crates
