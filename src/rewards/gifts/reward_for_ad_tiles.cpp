/*
 * Drives the tiles that pay cash, gold or a random upgrade kit for watching a video. A refresh
 * enters through UpdateTile, which resets the tile on a device without video support and otherwise
 * derives its look from the offer's state and cooldown. A press ends in WatchForReward, which
 * checks the offer again, starts the video and, on confirmation, refreshes the tile and opens the
 * reward popup. The currency and consumable tiles extend the shared state steps with their own
 * amounts and animations.
 */
#include "rewards/gifts/reward_for_ad_tiles.h"

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_manager.h"
#include "services/video_offers_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/timer.h"
#include "wire/Config.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(ProductTileRewardForAd, Component, FIELD(type), FIELD(button), OPTIONAL(tapCountRoot),
        OPTIONAL(tapCountText), FIELD(timerRoot), FIELD(timer), FIELD(descriptionText),
        FIELD(watchEnableRoot), FIELD(watchDisableRoot), FIELD(backgroundImage), METHOD(OnClick));
REFLECT(CurrencyForAdTile, ProductTileRewardForAd, FIELD(goldText), OPTIONAL(autoRotation));
REFLECT(ProductTileCashForAd, CurrencyForAdTile);
REFLECT(ProductTileGoldForAdd, CurrencyForAdTile);
REFLECT(ProductTileConsumableForAd, ProductTileRewardForAd, FIELD(countRoot), FIELD(countText),
        OPTIONAL(autoScale));

namespace {

constexpr UiColor kCashColour{0xFFFFFFFF};
constexpr UiColor kGoldColour{0xFFDC55FF};
constexpr UiColor kDimmed{0xFFFFFF80};

void Show(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

std::string Amount(const char* icon, int32_t amount) {
  return std::string(icon) + Format(UiFormat::PRICE_FORMAT, amount);
}

}  // namespace

void ProductTileRewardForAd::Awake() {
  Inject();
}

// Called from Awake and also from the refresh and press paths, so a tile used before its Awake
// still has its services. The flag keeps the injection to one run.
void ProductTileRewardForAd::Inject() {
  if (injected_) return;
  DependencyInjector::InjectObject(*this);
  injected_ = true;
}

void ProductTileRewardForAd::UpdateTile() {
  Inject();
  if (videoOffersManager && videoOffersManager->IsSupported())
    UpdateState();
  else
    ResetState();
}

void ProductTileRewardForAd::UpdateState() {
  UpdateState(videoOffersManager && videoOffersManager->IsActive(type));
}

// True while the offer still waits after its last use. With a last use at 1000 and a cooldown of
// 600, end is 1600: at 1300 the result is true, at 1600 it is false. Without a recorded use end
// stays 0, but a finished cooldown also returns false with end set, so callers should go by the
// result.
bool ProductTileRewardForAd::TryGetCooldownTimestamp(const wire::VideoOfferTypeConfig& config,
                                                     int64_t& end) const {
  end = 0;
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& used = profile && profile->Thrift() ? profile->Thrift()->UsedVideoOffers() : nullptr;
  const Ptr<wire::VideoOffer>* offer = used ? used->Find(config.Type()) : nullptr;
  if (!offer || !*offer) return false;
  end = static_cast<int64_t>((*offer)->LastUseTime()) + config.CooldownInSeconds();
  return end - settings->CurrentServerTimestamp() > 0;
}

void ProductTileRewardForAd::UpdateState(bool isActive) {
  Active = isActive;
  auto config = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(type) : nullptr;
  bool counting = false;
  // The countdown appears only when a cooldown explains the inactive state. An offer switched off
  // in its config, or inactive for another reason, shows the disabled title with no timer.
  if (!isActive && config && config->Active()) {
    int64_t end = 0;
    if (TryGetCooldownTimestamp(*config, end)) {
      counting = true;
      // The timer is given the end as a server timestamp, not the seconds remaining.
      timer->Init(static_cast<int32_t>(end), {{this, [this] { OnCooldownTimerEnd(); }}}, "", "");
    }
  }
  Show(timerRoot.get(), counting);
  SetEnableWatchTitle(isActive);
  SetEnableImage(backgroundImage.get(), isActive);
}

// Asks the offers manager again instead of assuming the offer is now active, since the end of the
// cooldown may not be the only condition.
void ProductTileRewardForAd::OnCooldownTimerEnd() {
  UpdateState();
}

// Differs from the inactive state in hiding both watch titles, so a device without videos shows
// neither the enabled nor the disabled one.
void ProductTileRewardForAd::ResetState() {
  Active = false;
  Show(tapCountRoot.get(), false);
  Show(timerRoot.get(), false);
  Show(watchEnableRoot.get(), false);
  Show(watchDisableRoot.get(), false);
  SetEnableImage(backgroundImage.get(), false);
}

void ProductTileRewardForAd::SetEnableWatchTitle(bool enabled) {
  Show(watchEnableRoot.get(), enabled);
  Show(watchDisableRoot.get(), !enabled);
}

void ProductTileRewardForAd::SetEnableImage(CanvasGroup* image, bool enabled) {
  if (image) image->SetAlpha(enabled ? 1.0f : 0.5f);
}

void ProductTileRewardForAd::SetAnimationRunning(AutoAnimation* animation, bool running) {
  if (!animation) return;
  if (running) {
    animation->loop = true;
    // Refreshes can come while the animation runs; starting it only when idle keeps it from
    // jumping back to its beginning.
    if (!animation->Playing()) animation->Play();
    return;
  }
  // Stopping alone could leave the tile in mid-movement, so the first frame is applied afterwards.
  animation->Cancel(false);
  animation->Sample(0);
}

Ptr<List<Ptr<RewardPrize>>> ProductTileRewardForAd::RequestedKits(
    wire::Consumable consumable) const {
  // The kit the video was asked for, as many as a video of the tile's type gives.
  auto config = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(type) : nullptr;
  // Builds a prize locally instead of reading the server's award. If the config gives 3 per video,
  // the popup lists the requested kit with amount 3; without a config the amount is 0.
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(consumable);
  kit->SetAmount(config ? config->ConsumablesCount() : 0);
  auto prize = New<wire::Prize>();
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>(std::initializer_list{kit}));
  return PrizeExtention::ToRewardPrizes(prize, nullptr);
}

void ProductTileRewardForAd::WatchForReward(std::optional<wire::Consumable> consumable) {
  Inject();
  if (!videoOffersManager || !videoOffersManager->IsSupported()) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeNon");
    return;
  }
  // Activity is asked for at the press, not taken from the Active field, which dates from the last
  // refresh.
  if (!videoOffersManager->IsActive(type)) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeConsHint");
    return;
  }
  VideoOfferDetails details;
  details.consumable = consumable;
  videoOffersManager->Activate(
      type,
      {{this,
        [this, consumable](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
          // Refreshes the tile first, so its new state is already in place behind the popup.
          UpdateState();
          if (UIManager* ui = uiManager.get()) {
            if (auto* popup = ui->Open<MultiRewardPopupScreen>())
              popup->Init(Localize("labelCongratulations"), Localize("labelVipRewardPopupBody"),
                          consumable ? RequestedKits(*consumable)
                                     : PrizeExtention::ToRewardPrizes(
                                           response ? response->Award() : nullptr, nullptr),
                          false);
          }
          // Stands outside the popup branch, so the viewing time is recorded even when no popup
          // could be opened.
          if (settings) ShopScrollNotifyUtility::UpdateLastTimeAdView(*settings, "special");
        }}},
      details);
}

// ---- cash and gold ----

void CurrencyForAdTile::UpdateState(bool isActive) {
  ProductTileRewardForAd::UpdateState(isActive);
  auto config = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(type) : nullptr;
  // Without a config for the offer the tile shows an amount of 0.
  goldText->SetText(Amount(Icon(), config ? AmountOf(*config) : 0));
  goldText->SetColor(isActive ? Colour() : kDimmed);
  SetAnimationRunning(autoRotation.get(), isActive);
}

void CurrencyForAdTile::ResetState() {
  // Only the look is reset; the amount text keeps whatever the last state update wrote.
  ProductTileRewardForAd::ResetState();
  goldText->SetColor(kDimmed);
  SetAnimationRunning(autoRotation.get(), false);
}

const char* ProductTileCashForAd::Icon() const {
  return UiFormat::CASH_ICON_SDF;
}
UiColor ProductTileCashForAd::Colour() const {
  return kCashColour;
}
int32_t ProductTileCashForAd::AmountOf(const wire::VideoOfferTypeConfig& config) const {
  return config.CashCount();
}

const char* ProductTileGoldForAdd::Icon() const {
  return UiFormat::GOLD_ICON_SDF;
}
UiColor ProductTileGoldForAdd::Colour() const {
  return kGoldColour;
}
int32_t ProductTileGoldForAdd::AmountOf(const wire::VideoOfferTypeConfig& config) const {
  return config.GoldCount();
}

// ---- a random consumable ----

const std::vector<wire::Consumable>& ProductTileConsumableForAd::Candidates() {
  static const std::vector<wire::Consumable> candidates = {
      wire::Consumable::ENGINE_UPGRADE_KIT, wire::Consumable::TRANSMISSION_UPGRADE_KIT,
      wire::Consumable::WEIGHT_REDUCTION_KIT, wire::Consumable::NITROUS_KIT,
      wire::Consumable::TIRE_PREP};
  return candidates;
}

// Lists the kits whose storage can take the whole award, not just one more piece. With a limit of
// 10, 2 extra slots from VIP and 3 kits per video, owning 9 passes (12 >= 12) and owning 10 does
// not (12 < 13).
std::vector<wire::Consumable> ProductTileConsumableForAd::WithRoom() const {
  std::vector<wire::Consumable> out;
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& limits = config ? config->ConsumableV2Limits() : nullptr;
  const int32_t extra = vipManager ? vipManager->GetAdditionalConsumablesSlots() : 0;
  auto offer = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(type) : nullptr;
  const int32_t count = offer ? offer->ConsumablesCount() : 0;
  for (wire::Consumable c : Candidates()) {
    // A consumable the limits do not list has no room: its limit is 0, never unlimited.
    const int32_t* limit = limits ? limits->Find(c) : nullptr;
    const int32_t owned = profile ? profile->GetConsumable(c) : 0;
    if ((limit ? *limit : 0) + extra >= owned + count) out.push_back(c);
  }
  return out;
}

// Full storage overrides the offer's own state: with no kit that fits, the tile is inactive even
// if a video is available.
void ProductTileConsumableForAd::UpdateState() {
  if (videoOffersManager && videoOffersManager->IsSupported() && !WithRoom().empty()) {
    ProductTileRewardForAd::UpdateState();
    return;
  }
  UpdateState(false);
  // The inactive update may just have started a cooldown display. It is hidden again because
  // waiting would not make room, so this line must come after the update.
  Show(timerRoot.get(), false);
}

void ProductTileConsumableForAd::UpdateState(bool isActive) {
  ProductTileRewardForAd::UpdateState(isActive);
  auto config = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(type) : nullptr;
  const int32_t count = config ? config->ConsumablesCount() : 0;
  // The multiplier is shown from two upwards, as in "x3"; for 0 or 1 its root is hidden and the
  // old text is left alone.
  Show(countRoot.get(), count > 1);
  if (count > 1) countText->SetText(Format("x{0}", count));
  SetAnimationRunning(autoScale.get(), isActive);
}

void ProductTileConsumableForAd::ResetState() {
  ProductTileRewardForAd::ResetState();
  SetAnimationRunning(autoScale.get(), false);
}

void ProductTileConsumableForAd::OnClick() {
  Inject();
  // A device without videos says so before any word about the storage.
  if (!videoOffersManager || !videoOffersManager->IsSupported()) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeNon");
    return;
  }
  // Room is worked out afresh at the press, because the stock may have changed since the tile was
  // drawn. Full storage is reported ahead of a running cooldown, which WatchForReward checks
  // later.
  const std::vector<wire::Consumable> room = WithRoom();
  if (room.empty()) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeFull");
    return;
  }
  // The list is not empty here, so there is an entry to draw. The kit drawn goes both into the
  // video request and into the popup, which keeps the two in agreement.
  WatchForReward(
      room[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(room.size())))]);
}
