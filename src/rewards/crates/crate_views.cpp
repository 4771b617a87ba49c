/*
 * Shows the crate shop and turns button presses into purchases and reward claims. Buttons and
 * milestone tracks only display values and fire events; CommonCratesView hands those on to its
 * crates_ object and redraws when an answer comes back. CratesView is the component that creates
 * this common view, lends it its widgets, and subscribes it while enabled and unsubscribes it when
 * disabled. A claim travels from a track through CratePurchasingRewards to the common view, and
 * its answer returns through the Claimed event. FreeCrateTimer runs a countdown of its own, with
 * the same split between due and waiting as the single buy button.
 */
#include "rewards/crates/crate_views.h"

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/notification_manager.h"
#include "player/settings.h"
#include "rewards/crates/crates.h"
#include "rewards/crates/crates_info_screen.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/timer.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/CrateConfig.h"
#include "wire/OpenCratesInfo.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace Crates {

REFLECT(BuyingCrateButton, Component, FIELD(rectTransform), FIELD(cratesCountLabel),
        FIELD(priceLabel), FIELD(button), METHOD(OnPressed));
REFLECT(SingleBuyingCrateButton, BuyingCrateButton, FIELD(freeLabel), FIELD(freeBoxTimeLeft));
REFLECT(CratePurchasingRewardInfo, Component, FIELD(localizationKey), FIELD(rewardIndexForClaim),
        FIELD(descriptionLabel), FIELD(progressSlider), FIELD(progressFill), FIELD(claimButton),
        FIELD(notice), FIELD(notClaimedRewardsLabel), METHOD(ClaimReward));
REFLECT(CratePurchasingRewards, Component, FIELD(firstCratePurchasingRewardInfo),
        FIELD(secondCratePurchasingRewardInfo), FIELD(thirdCratePurchasingRewardInfo));
REFLECT(CommonCratesView, Object);
REFLECT(CratesView, Component, FIELD(crates), FIELD(buyCrateButton), FIELD(buyCratesButton),
        FIELD(cratePurchasingRewards), FIELD(dropInfoButton), FIELD(carsCarouselView),
        METHOD(OpenDropInfo));
REFLECT(FreeCrateTimer, Object);

namespace {

void SetShown(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Takes an unassigned reference without complaint and switches the component's whole object, not
// just the component.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
  if (component) SetShown(component->GameObject(), shown);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

// ---- buy buttons ----

void BuyingCrateButton::Init(Event<>::Handler action, const std::string& price,
                             const std::string& cratesCount) {
  // Clearing first means a repeated Init replaces the action; otherwise one press could start
  // several purchases.
  pressed_.Clear();
  pressed_ += std::move(action);
  SetText(cratesCountLabel, Format(Localize(BuyLocalizationKey), cratesCount));
  SetPriceLabel(price);
}

UiRect* BuyingCrateButton::RectTransform() const {
  return rectTransform.get();
}

void BuyingCrateButton::SetPriceLabel(const std::string& price) {
  SetText(priceLabel, price);
}

void BuyingCrateButton::ShowPriceLabel() {
  SetShown(priceLabel, true);
}

void BuyingCrateButton::HidePriceLabel() {
  SetShown(priceLabel, false);
}

// The cooldown is a remaining time and the timer wants an end time, so the server's clock is
// added: 3600 left at 1000000 ends at 1003600. Zero and negative cooldowns both mean the crate is
// free now.
void SingleBuyingCrateButton::InitFreeTimer(int64_t coolDown, int64_t serverTimestamp) {
  if (coolDown < 1) {
    ShowFreeState();
    return;
  }
  ShowCooldownState(coolDown + serverTimestamp);
}

// Reached both from a refresh that finds the crate due and from the timer's own end callback, so
// the button turns free without waiting for another UpdateView.
void SingleBuyingCrateButton::ShowFreeState() {
  showingFree_ = true;
  HidePriceLabel();
  ShowFreeLabel(Localize(FreeLocalizationKey));
  // Stopped as well as hidden, since a refresh can get here while an earlier countdown is still
  // set.
  freeBoxTimeLeft->StopAndClear();
  freeBoxTimeLeft->Hide();
}

void SingleBuyingCrateButton::ShowCooldownState(int64_t endTimestamp) {
  showingFree_ = false;
  freeBoxTimeLeft->Init(Localize(TimerPrefixLocalizationKey) + " ",
                        static_cast<int32_t>(endTimestamp),
                        {{this, &SingleBuyingCrateButton::ShowFreeState}}, "", "");
  freeBoxTimeLeft->Show();
  HideFreeLabel();
  ShowPriceLabel();
}

void SingleBuyingCrateButton::ShowFreeLabel(const std::string& text) {
  SetText(freeLabel, text);
  SetShown(freeLabel, true);
}

void SingleBuyingCrateButton::HideFreeLabel() {
  SetShown(freeLabel, false);
}

// ---- milestone tracks ----

void CratePurchasingRewardInfo::Init(int32_t cratesCount, const std::string& reward) {
  // Kept beyond the label text: the default view uses it as the milestone size, and the claim
  // analytics report it.
  cratesCountForPrize_ = cratesCount;
  SetText(descriptionLabel, Format(Localize(localizationKey), cratesCount, reward));
}

void CratePurchasingRewardInfo::UpdateView(int32_t notClaimedRewardsCount, float progress) {
  UpdateNotClaimedRewardNotice(notClaimedRewardsCount);
  UpdateProgress(notClaimedRewardsCount, progress);
}

// The notice and the claim button appear together, as soon as at least one reward is waiting.
void CratePurchasingRewardInfo::UpdateNotClaimedRewardNotice(int32_t notClaimedRewardsCount) {
  SetText(notClaimedRewardsLabel, std::to_string(notClaimedRewardsCount));
  SetShown(notice.get(), notClaimedRewardsCount > 0);
  SetShown(claimButton, notClaimedRewardsCount > 0);
}

void CratePurchasingRewardInfo::UpdateProgress(int32_t notClaimedRewardsCount, float progress) {
  progress_ = progress;
  progressFill->SetFillAmount(progress);
  // The slider gives way to the claim button: with one reward waiting it is hidden whatever the
  // progress, so the two are not shown together.
  SetShown(progressSlider.get(), progress < MaxProgressValue && notClaimedRewardsCount < 1);
}

void CratePurchasingRewardInfo::ClaimReward() {
  // The track passes itself along so that the receiver can read its reward index and milestone
  // size.
  ClaimRewardPressed.Fire(this);
}

void CratePurchasingRewards::Awake() {
  // These subscriptions last for the component's whole life and are dropped in OnDestroy, unlike
  // those of the common view, which come and go with the widget.
  for (CratePurchasingRewardInfo* info :
       {firstCratePurchasingRewardInfo.get(), secondCratePurchasingRewardInfo.get(),
        thirdCratePurchasingRewardInfo.get()})
    if (info) info->ClaimRewardPressed += {this, &CratePurchasingRewards::OnRewardClaimPressed};
}

void CratePurchasingRewards::OnDestroy() {
  for (CratePurchasingRewardInfo* info :
       {firstCratePurchasingRewardInfo.get(), secondCratePurchasingRewardInfo.get(),
        thirdCratePurchasingRewardInfo.get()})
    if (info) info->ClaimRewardPressed.RemoveOwner(this);
}

void CratePurchasingRewards::Init(const Ptr<wire::CrateConfig>& crateConfig) {
  // Without a config the labels keep the text they had, and the milestone sizes stay as they were.
  if (!crateConfig) return;
  firstCratePurchasingRewardInfo->Init(crateConfig->CratesBeforeBlueprintsAward(),
                                       UiFormat::JOKER_ICON_SDF);
  secondCratePurchasingRewardInfo->Init(crateConfig->CratesBeforeCarAward(),
                                        UiFormat::CAR_CLASS_S_ICON_SDF);
  thirdCratePurchasingRewardInfo->Init(crateConfig->CratesBeforeFeatureCarAward(),
                                       UiFormat::CAR_CLASS_S1_ICON_SDF);
}

void CratePurchasingRewards::UpdateView(const Ptr<wire::CrateConfig>& crateConfig,
                                        const Ptr<wire::OpenCratesInfo>& openCratesInfo) {
  if (!openCratesInfo || !crateConfig) {
    SetDefaultRewardInfo();
    return;
  }
  // One total of opened crates feeds all three tracks; each measures it against its own milestone
  // size.
  const int32_t opened = openCratesInfo->Count();
  UpdateCratePurchasingRewardInfo(firstCratePurchasingRewardInfo.get(),
                                  openCratesInfo->AvailableFirstRewards(), opened,
                                  crateConfig->CratesBeforeBlueprintsAward());
  UpdateCratePurchasingRewardInfo(secondCratePurchasingRewardInfo.get(),
                                  openCratesInfo->AvailableSecondRewards(), opened,
                                  crateConfig->CratesBeforeCarAward());
  UpdateCratePurchasingRewardInfo(thirdCratePurchasingRewardInfo.get(),
                                  openCratesInfo->AvailableThirdRewards(), opened,
                                  crateConfig->CratesBeforeFeatureCarAward());
}

// Used while the config or the player's crate state is missing. A count of 0 gives progress 0 for
// any size, so each track shows an empty bar and nothing to claim.
void CratePurchasingRewards::SetDefaultRewardInfo() {
  for (CratePurchasingRewardInfo* info :
       {firstCratePurchasingRewardInfo.get(), secondCratePurchasingRewardInfo.get(),
        thirdCratePurchasingRewardInfo.get()})
    UpdateCratePurchasingRewardInfo(info, nullptr, 0, info ? info->CratesCountForPrize() : 0);
}

// Progress is the remainder within the current milestone. With a size of 10, 37 opened crates give
// 7 / 10 = 0.7, and at 40 the bar starts again from 0. Milestones already reached show up only
// through the list of available rewards, where null counts as none.
void CratePurchasingRewards::UpdateCratePurchasingRewardInfo(
    CratePurchasingRewardInfo* info, const Ptr<List<Ptr<wire::Prize>>>& availableRewards,
    int32_t openedCrates, int32_t cratesForReward) {
  if (!info) return;
  const int32_t unclaimed = availableRewards ? availableRewards->Count() : 0;
  // A track without a milestone size has no progress to show.
  const float progress = cratesForReward > 0 ? static_cast<float>(openedCrates % cratesForReward) /
                                                   static_cast<float>(cratesForReward)
                                             : 0.0f;
  info->UpdateView(unclaimed, progress);
}

void CratePurchasingRewards::OnRewardClaimPressed(CratePurchasingRewardInfo* info) {
  ClaimRewardInvoked.Fire(info);
}

// ---- the common view ----

CommonCratesView::CommonCratesView() = default;
CommonCratesView::~CommonCratesView() = default;

// Null until Init has supplied crates_, so callers have to check the result.
Ptr<wire::CrateConfig> CommonCratesView::CrateConfig() const {
  return crates_ ? crates_->CrateConfig() : nullptr;
}

Ptr<wire::OpenCratesInfo> CommonCratesView::OpenCratesInfo() const {
  return crates_ ? crates_->OpenCratesInfo() : nullptr;
}

UiRect* CommonCratesView::BuyCrateButtonRect() const {
  return buyCrateButton ? buyCrateButton->RectTransform() : nullptr;
}

// Injection comes first because the reminder sent at the end needs the notification manager.
// Events are not subscribed here; that is left to InitSubscriptionsOnEvents, so an initialised
// view can stay silent while hidden.
void CommonCratesView::Init(::Crates::Crates* crates) {
  DependencyInjector::InjectObject(*this);
  crates_ = crates;
  InitView();
  SendFreeCrateAvailableNotification();
}

// Prices, counts and milestone texts are set only here. UpdateView refreshes just the free-crate
// state and the progress of the tracks.
void CommonCratesView::InitView() {
  if (!crates_) return;
  if (auto* one = buyCrateButton.get())
    one->Init({this, &CommonCratesView::BuyOne}, GetPriceFormat(crates_->OneCratePrice()),
              std::to_string(::Crates::Crates::OneCrate));
  if (auto* ten = buyCratesButton.get())
    ten->Init({this, &CommonCratesView::BuyTen}, GetPriceFormat(crates_->ManyCratesPrice()),
              std::to_string(::Crates::Crates::ManyCrates));
  if (auto* rewards = cratePurchasingRewards.get()) rewards->Init(crates_->CrateConfig());
}

// The answer arrives later through one of two callbacks: the first brings the rewards, the second
// reports that the reply was lost and whether the purchase was applied.
void CommonCratesView::BuyOne() {
  if (crates_)
    crates_->BuyCrate({{this, &CommonCratesView::OnCratesPurchased}},
                      {{this, &CommonCratesView::OnPurchaseAnswerLost}});
}

void CommonCratesView::BuyTen() {
  if (crates_)
    crates_->BuyCrates({{this, &CommonCratesView::OnCratesPurchased}},
                       {{this, &CommonCratesView::OnPurchaseAnswerLost}});
}

// Each call has to be matched by a Dispose before the next one, or handlers could pile up and one
// claim would be answered more than once.
void CommonCratesView::InitSubscriptionsOnEvents() {
  if (crates_) {
    crates_->FreeCrateClaimed += {this, &CommonCratesView::OnFreeCrateClaimed};
    crates_->Claimed += {this, &CommonCratesView::OnRewardClaimed};
    crates_->ClaimAnswerLost += {this, &CommonCratesView::OnClaimAnswerLost};
  }
  if (auto* rewards = cratePurchasingRewards.get())
    rewards->ClaimRewardInvoked += {this, &CommonCratesView::OnClaimRewardInvoked};
}

// Widgets and crates_ are checked again because this also runs while the view is being taken down,
// when some of them may be gone.
void CommonCratesView::Dispose() {
  if (crates_) {
    crates_->FreeCrateClaimed.RemoveOwner(this);
    crates_->Claimed.RemoveOwner(this);
    crates_->ClaimAnswerLost.RemoveOwner(this);
  }
  if (auto* rewards = cratePurchasingRewards.get()) rewards->ClaimRewardInvoked.RemoveOwner(this);
}

void CommonCratesView::UpdateView() {
  if (!crates_) return;
  if (auto* one = buyCrateButton.get())
    one->InitFreeTimer(crates_->TimeToFreeCrate(), crates_->CurrentServerTimestamp());
  if (auto* rewards = cratePurchasingRewards.get())
    rewards->UpdateView(crates_->CrateConfig(), crates_->OpenCratesInfo());
}

void CommonCratesView::SendFreeCrateAvailableNotification() {
  if (!crates_ || !notificationManager) return;
  const int64_t left = crates_->TimeToFreeCrate();
  // A crate that is already due leaves the scheduled reminder as it is.
  if (left <= 0) return;
  // The delay is the remaining cooldown itself, so the reminder falls due when the crate becomes
  // free.
  notificationManager->SendNotification(
      static_cast<int32_t>(NotificationId::GiftPrizeBoxElite24HoursReminder),
      Localize(FreeCrateNotificationHeaderLocalizationKey),
      Localize(FreeCrateNotificationLabelLocalizationKey), static_cast<int32_t>(left));
}

std::string CommonCratesView::GetPriceFormat(int32_t price) {
  return Format("{0}{1}", UiFormat::GOLD_ICON_SDF, price);
}

// Builds the analytics text from the runtime type of each prize, for example "car: 12; coupon: 5;
// " with the separator left at the end. Null items and types without a branch add nothing, so the
// list can name fewer prizes than the count sent beside it. The first matching cast wins, so a
// type derived from one listed here would need its branch placed earlier.
std::string CommonCratesView::GetRewardsList(const Ptr<List<Ptr<RewardPrize>>>& rewardPrizes) {
  std::string list;
  if (!rewardPrizes) return list;
  for (const Ptr<RewardPrize>& reward : *rewardPrizes) {
    Object* item = reward ? reward->PrizeItem.get() : nullptr;
    if (!item) continue;
    if (auto* car = dynamic_cast<wire::PrizeCar*>(item)) {
      list += Format("car: {0}; ", car->CarId());
    } else if (auto* consumable = dynamic_cast<wire::PrizeConsumable*>(item)) {
      list += Format("consumable: {0}; ", wire::EnumName(consumable->Consumable()));
    } else if (auto* card = dynamic_cast<wire::WildCard*>(item)) {
      list += Format("card: {0}; ", wire::EnumName(card->Type()));
    } else if (auto* coupon = dynamic_cast<wire::PrizeCoupon*>(item)) {
      list += Format("coupon: {0}; ", coupon->Amount());
    } else if (auto* blueprint = dynamic_cast<wire::UpgradeBlueprint*>(item)) {
      list += Format("blueprint: {0}; ", wire::EnumName(blueprint->Category()));
    } else if (auto* improver = dynamic_cast<wire::UpgradeBlueprintImprover*>(item)) {
      list += Format("improver: {0}; ", wire::EnumName(improver->Type()));
    } else if (auto* booster = dynamic_cast<wire::PrizeCarBooster*>(item)) {
      list += Format("booster: {0}; ", wire::EnumName(booster->CarBooster()));
    } else if (auto* funds = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(item)) {
      list += Format("funds: {0}; ", funds->Amount);
    } else if (auto* suspension = dynamic_cast<wire::SuspensionTuningUpgrade*>(item)) {
      list += Format("suspension tuning upgrade: {0}; ", wire::EnumName(suspension->Type()));
    }
  }
  return list;
}

// Serves single and multiple purchases alike. The confirmation is closed before the rewards are
// shown, so it does not stay open with its purchase already done.
void CommonCratesView::OnCratesPurchased(Ptr<List<Ptr<RewardPrize>>> rewards, bool isFree) {
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  if (uiManager && uiManager->TryGetScreen(confirm)) confirm->CloseScreen();
  if (prizeBoxManager)
    prizeBoxManager->ShowBoxRewards(-1, wire::PrizeBoxType::ELITE, rewards, false, {}, nullptr);
  UpdateView();
  // A null list is reported as 0 rewards with an empty description.
  CratesAnalytics::SendLootboxOpened(isFree, rewards ? rewards->Count() : 0, viewSource,
                                     GetRewardsList(rewards));
}

void CommonCratesView::OnPurchaseAnswerLost(bool applied) {
  // The purchase is not sent again: a confirmation left open would only charge a second time.
  // The error handler tells the player whether it went through; the profile holds the
  // server's crate state when it did.
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  if (uiManager && uiManager->TryGetScreen(confirm)) confirm->CloseScreen();
  UpdateView();
  // Only a purchase that went through can have changed the free crate's cooldown; otherwise the
  // reminder already scheduled still holds.
  if (applied) SendFreeCrateAvailableNotification();
}

void CommonCratesView::OnFreeCrateClaimed() {
  SendFreeCrateAvailableNotification();
}

// No rewards came with the answer, so no popup is opened and no claim is reported; the tracks are
// just redrawn from the current state.
void CommonCratesView::OnClaimAnswerLost() {
  UpdateView();
}

void CommonCratesView::OnClaimRewardInvoked(CratePurchasingRewardInfo* rewardInfo) {
  if (!rewardInfo || !crates_) return;
  // Remembered before the request goes out, because the answer carries only the rewards and
  // OnRewardClaimed needs to know which track they belong to.
  claimingRewardInfo_ = rewardInfo;
  crates_->ClaimReward(rewardInfo->RewardIndexForClaim());
}

void CommonCratesView::OnRewardClaimed(Ptr<List<Ptr<RewardPrize>>> rewards) {
  if (uiManager)
    if (auto* popup = uiManager->Open<MultiRewardPopupScreen>())
      popup->Init("", "", rewards, false);
  UpdateView();
  // The milestone size identifies the claimed track in analytics; 0 is sent when no track is
  // remembered.
  const int32_t count = claimingRewardInfo_ ? claimingRewardInfo_->CratesCountForPrize() : 0;
  CratesAnalytics::SendLootboxPrizeClaimed(count, GetRewardsList(rewards));
}

// ---- the shop's widget ----

Ptr<wire::CrateConfig> CratesView::CrateConfig() const {
  return commonCratesView_ ? commonCratesView_->CrateConfig() : nullptr;
}

UiRect* CratesView::BuyCrateButtonRect() const {
  return commonCratesView_ ? commonCratesView_->BuyCrateButtonRect() : nullptr;
}

void CratesView::Awake() {
  DependencyInjector::InjectObject(*this);
  InitView();
}

void CratesView::InitView() {
  // The flag makes a repeated call harmless and also tells OnEnable and OpenDropInfo that the
  // common view exists.
  if (initialized_) return;
  initialized_ = true;
  commonCratesView_ = New<CommonCratesView>();
  commonCratesView_->viewSource = CratesInfoSourceForAnalytics;
  commonCratesView_->buyCrateButton = buyCrateButton;
  commonCratesView_->buyCratesButton = buyCratesButton;
  commonCratesView_->cratePurchasingRewards = cratePurchasingRewards;
  // The widgets must be assigned by now, since this call writes prices, counts and actions into
  // them and skips the ones that are null.
  commonCratesView_->Init(crates.get());
  // Read through the common view, which can answer only after the Init above. With no config the
  // carousel gets a null list.
  auto config = CrateConfig();
  carsCarouselView->Init(config ? config->RewardedAvailableCarsIds() : nullptr);
  carsCarouselView->StartScrolling();
}

void CratesView::OnEnable() {
  if (!initialized_) return;
  carsCarouselView->StartScrolling();
  CratesAnalytics::SendCrateWidgetWasOnScreen(PlacementForAnalytics);
  // Subscribing before the refresh leaves no gap in which an answer could arrive unheard. The
  // refresh then catches up with whatever changed while the widget was disabled.
  commonCratesView_->InitSubscriptionsOnEvents();
  commonCratesView_->UpdateView();
}

// Tests each pointer instead of initialized_, so it also copes with a carousel that is already
// gone or a common view that was never made.
void CratesView::OnDisable() {
  if (auto* carousel = carsCarouselView.get()) carousel->StopScrolling();
  if (commonCratesView_) commonCratesView_->Dispose();
}

void CratesView::OpenDropInfo() {
  if (!initialized_ || !uiManager) return;
  auto* screen = uiManager->Open<CratesInfoScreen>();
  if (!screen) return;
  screen->Init(crates.get());
  // Sent only once the screen has really opened, so failed attempts are not counted.
  CratesAnalytics::SendLootboxInfoOpened(CratesInfoSourceForAnalytics);
}

// ---- the lobby tile's countdown ----

void FreeCrateTimer::InitTimer(int64_t coolDown, int64_t serverTimestamp) {
  // A crate already due fires TimerEnded from inside this call, with no TimerStarted before it, so
  // listeners have to subscribe before calling InitTimer.
  if (coolDown < 1) {
    OnTimerEnded();
    return;
  }
  StartTimer(coolDown + serverTimestamp);
}

void FreeCrateTimer::StartTimer(int64_t endTimestamp) {
  // The widget is optional: without it nothing is displayed, yet TimerStarted still fires and
  // tells listeners that the crate is not free yet.
  if (Timer* t = timer.get()) {
    t->Init(Localize(TimerPrefixLocalizationKey) + " ", static_cast<int32_t>(endTimestamp),
            {{this, &FreeCrateTimer::OnTimerEnded}}, "", "");
    t->Show();
  }
  TimerStarted.Fire();
}

// Shared by the timer's end callback and by InitTimer for a crate already due, so listeners handle
// both in the same way.
void FreeCrateTimer::OnTimerEnded() {
  if (Timer* t = timer.get()) t->Hide();
  TimerEnded.Fire();
}

}  // namespace Crates
