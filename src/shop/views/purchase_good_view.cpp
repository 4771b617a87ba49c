/*
 * Shows one shop good and carries out its purchase. PurchaseGoodView::Init hands the same good to
 * the price, prize, promotion and restriction views, skipping those the template lacks, and passes
 * the rebuild requests of the price and restriction views on to its own listeners. The price view
 * makes its buttons from templates according to the kind of price; a press checks availability
 * again before a currency purchase or a video starts, and the outcome comes back as success,
 * failure and rebuild events. Availability comes from the shared ShopScrollManager, so overlays,
 * lock texts and tickers all rest on the same rules.
 */
#include "shop/views/purchase_good_view.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "core/data/thrift_record_extensions.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/funds/confirm_purchase_utils.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "shop/views/prize_placement_views.h"
#include "shop/views/purchase_good_prize_view.h"
#include "social/tickers/tickers_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/CustomBadge.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/GoodPromo.h"
#include "wire/Platform.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/Variant.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"

REFLECT(PurchaseGoodPriceButtonView, Component, FIELD(button), FIELD(disabledOverlayRoot),
        METHOD(OnPriceButtonPressed));
REFLECT(PurchaseGoodPriceButtonAmountView, PurchaseGoodPriceButtonView, FIELD(priceText),
        FIELD(oldPriceRoot), FIELD(oldPriceText), FIELD(oldPriceCrossRoot));
REFLECT(PurchaseGoodPriceButtonAdView, PurchaseGoodPriceButtonView, FIELD(adIcon), FIELD(labelText),
        FIELD(timerToNextPurchasing), FIELD(labelLocalizeId));
REFLECT(PurchaseGoodPriceView, Component, FIELD(root), FIELD(amountButtonTemplate),
        FIELD(adButtonTemplate), FIELD(freeButtonTemplate), FIELD(storeOnlyRoot));
REFLECT(PurchaseGoodPromoView, Component, FIELD(stickerRoot), FIELD(stickerText),
        FIELD(stickerBackground), FIELD(markerRoot), FIELD(markerText), FIELD(markerBackground),
        FIELD(installPriceRoot), FIELD(installPriceText), FIELD(showInstallPrice));
REFLECT(PurchaseGoodRestrictionsView, Component, FIELD(timerRoot), FIELD(timer),
        OPTIONAL(timerText), OPTIONAL(timerBackground), FIELD(timerMarkerRoot),
        FIELD(timerMarkerText), OPTIONAL(timerMarkerBackground),
        FIELD(defaultMarkerBackgroundColor), FIELD(defaultMarkerTextColor), FIELD(noticeRoot),
        FIELD(noticeText), FIELD(lockRoot), FIELD(lockText), FIELD(purchaseLimitedText));
REFLECT(PurchaseGoodView, Component, FIELD(titleText), FIELD(descriptionRoot),
        FIELD(descriptionText), FIELD(showDescription), FIELD(purchaseGoodPrice),
        FIELD(purchaseGoodPrize), FIELD(promoView), FIELD(restrictionsView), FIELD(toneGraphic),
        FIELD(priceBand));

namespace {

// A missing reference is skipped, so a template may leave out a part and the callers need no check
// of their own.
void SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// A server colour (red in the lowest byte) as a theme colour text.
std::string ColorText(int32_t color) {
  // The clamp keeps each channel within two hex digits, so the text is always seven characters and
  // fills the buffer of eight with its terminator. A server value of 0x0000FF, red only, gives
  // "#FF0000".
  const glm::vec4 c = BaseTypesExtensions::IntToColor(color);
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

UiColor ToUiColor(int32_t color) {
  const glm::vec4 c = BaseTypesExtensions::IntToColor(color);
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  // Packed with red in the highest byte, the reverse of the server's order, and with alpha fixed
  // at 0xFF: whatever alpha the server colour carries, the result is opaque.
  return UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xFFu);
}

// Finds the promotion's old price for the platform the game runs on. The pointer is borrowed from
// the promo, so the good must outlive its use; null means there is nothing to strike out, whether
// the promo, its price table, the tools or this platform's entry is missing.
const wire::GoodPrice* PlatformOldPrice(const wire::GoodPromo* promo, SystemTools* tools) {
  if (!promo || !promo->OldPurchasePrice() || !tools) return nullptr;
  const auto platform = static_cast<wire::Platform>(tools->GetPlatform());
  for (const auto& [key, price] : *promo->OldPurchasePrice())
    if (key == platform) return price.get();
  return nullptr;
}

}  // namespace

// ---- price buttons ----

void PurchaseGoodPriceButtonView::OnPriceButtonPressed() {
  // The button's own reaction runs before the subscribers, whose handlers may start a purchase or
  // ask for a rebuild.
  OnButtonClicked();
  Clicked.Fire();
}

// Only the overlay changes here; the button is not made uninteractable. A press on a greyed button
// therefore still reaches the price view, whose CheckIsAvailable tells the player why the good
// can't be bought.
void PurchaseGoodPriceButtonView::SetEnabledOverlay(bool isEnabled) {
  SetActive(disabledOverlayRoot, !isEnabled);
}

void PurchaseGoodPriceButtonAmountView::Init(const Ptr<wire::Price>& price,
                                             wire::CurrencyType currency,
                                             const Ptr<wire::GoodPromo>& promo) {
  // Both parts of the old price are hidden first, so that each early return below leaves no
  // struck-out price from an earlier good.
  SetActive(oldPriceRoot, false);
  SetActive(oldPriceCrossRoot, false);
  if (!PriceChecks::IsForSale(price.get())) {
    // A price below zero, or of nothing for a good the rules do not give away, is the server's
    // fault, never a price: the good is not for sale.
    if (UiText* label = priceText.get()) label->SetText(PriceLabels::NotForSale());
    return;
  }
  if (UiText* label = priceText.get())
    UIExtensions::ShowSingleCurrency(*label, price.get(), currency, true);
  const wire::GoodPrice* old = PlatformOldPrice(promo.get(), systemTools.get());
  const wire::Price* oldPrice = old ? old->Price().get() : nullptr;
  if (!oldPrice) return;
  const bool cash = currency == wire::CurrencyType::CASH;
  // The old price must be given in the same currency as the current one; an old price in cash
  // beside a price in gold is left out. Each currency other than CASH is read from the premium
  // amount.
  if (cash ? !oldPrice->HasAmount() : !oldPrice->HasPremiumAmount()) return;
  SetActive(oldPriceRoot, true);
  SetActive(oldPriceCrossRoot, true);
  if (UiText* label = oldPriceText.get())
    UIExtensions::ShowSingleCurrency(*label, oldPrice, currency, true);
}

// Works back from the discounted price to the one before it, where discount is a percentage. A
// discount of 100 or more leaves no share to divide by and gives an empty text.
std::string PurchaseGoodPriceButtonAmountView::OldStorePrice(double price, double discount) {
  const double share = (100 - discount) / 100;
  if (share <= 0) return {};
  const double old = price / share;
  // A whole price gives a whole old price, rounded up: 75 at 25 percent off is 75 / 0.75, shown as
  // "100". The small subtraction absorbs floating-point error, since a quotient a hair above 100
  // would otherwise round up to 101.
  if (price == std::floor(price)) return Format("{0}", static_cast<int64_t>(std::ceil(old - 1e-9)));
  // A price with a fraction gives an old price ending in .99: 4.99 at 50 percent off is 9.98, cut
  // to 9 and shown as "9.99".
  return Format("{0}.99", static_cast<int64_t>(std::floor(old)));
}

// The variant for a price that arrives as ready text. The number is used only to work out the old
// price, and zero means no old price is shown.
void PurchaseGoodPriceButtonAmountView::Init(const std::string& text, double price,
                                             const Ptr<wire::GoodPromo>& promo) {
  SetText(priceText, text);
  SetActive(oldPriceRoot, false);
  SetActive(oldPriceCrossRoot, false);
  const wire::GoodPrice* old = PlatformOldPrice(promo.get(), systemTools.get());
  if (!promo || price == 0 || !old || !old->HasPriceInDollars()) return;
  // The value from the promotion is used here as a percentage in thousandths: 25000 becomes a
  // discount of 25.
  ShowOldPrice(OldStorePrice(price, old->PriceInDollars() / 1000.0));
}

void PurchaseGoodPriceButtonAmountView::ShowOldPrice(const std::string& text) {
  SetActive(oldPriceRoot, true);
  SetActive(oldPriceCrossRoot, true);
  SetText(oldPriceText, text);
}

void PurchaseGoodPriceButtonAdView::Init(const Ptr<wire::PurchaseGood>& good, bool showText) {
  // Kept because the timer's callback below runs Init again with this good when the wait is over.
  good_ = good;
  if (UiText* label = labelText.get()) label->GameObject()->SetActive(showText);
  if (!showText || !good) return;
  VideoOffersManager* videos = videoOffersManager.get();
  // Without working videos the button shows its plain label, with no view count and no countdown;
  // the price view greys it through the overlay.
  if (!videos || !videos->IsSupported() || !videos->IsActive(wire::VideoOfferType::PURCHASE)) {
    SetText(labelText, Localize(labelLocalizeId));
    return;
  }
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  // The moment NextAvailableTime is reached already counts as ready. Without settings the time is
  // taken as 0, so a good with any positive NextAvailableTime shows as waiting.
  const bool waiting = now < good->NextAvailableTime();
  SetActive(adIcon, !waiting);
  if (UiText* label = labelText.get()) label->GameObject()->SetActive(!waiting);
  const int32_t needed = good->Price() ? good->Price()->AdViewTimes() : 0;
  // The label reads as views done out of views needed, for example "1/3" after the localized word.
  // It is filled in even while hidden by the wait.
  SetText(labelText,
          Format("{0} {1}/{2}", Localize(labelLocalizeId), good->AdTimesViewed(), needed));
  // Unlike the overlay, this really blocks presses while the countdown runs; the Init run by the
  // timer turns it on again.
  if (UiButton* b = button.get()) b->SetInteractable(!waiting);
  Timer* wait = timerToNextPurchasing.get();
  if (!wait) return;
  wait->GameObject()->SetActive(waiting);
  if (waiting)
    wait->Init(good->NextAvailableTime(), {{this, [this] { Init(good_, true); }}}, "", "");
}

// ---- price view ----

template <class T>
T* PurchaseGoodPriceView::MakeButton(const std::string& templateName) {
  // Instantiates the template under root and records the view in buttons_. It returns null when
  // root, the template or the wanted component is missing, so callers must test the result before
  // subscribing to it.
  SceneObject* parent = root.get();
  Ptr<Template> tile = templateName.empty() ? nullptr : Resources::LoadTemplate(templateName);
  if (!parent || !tile) return nullptr;
  Ptr<SceneObject> object = tile->Instantiate(parent);
  T* view = object ? object->GetComponent<T>() : nullptr;
  if (view) buttons_.push_back(view);
  return view;
}

// Asked when the overlay of the video button is set. PurchaseWithAd makes the same tests
// separately, because each failure has its own message there.
bool PurchaseGoodPriceView::VideosReady() {
  return videoOffersManager && videoOffersManager->IsSupported() &&
         videoOffersManager->IsActive(wire::VideoOfferType::PURCHASE);
}

// Chooses which buttons a price gets. A free good gets the free button and nothing else; a video
// button, once made, suppresses both the store notice and the amount button; otherwise a store
// product shows the notice, and an amount gets its own button.
void PurchaseGoodPriceView::Init(const Ptr<wire::PurchaseGood>& good, bool showCelebrationPopup) {
  purchaseGood_ = good;
  showCelebrationPopup_ = showCelebrationPopup;
  SetActive(storeOnlyRoot, false);
  const wire::GoodPrice* price = good ? good->Price().get() : nullptr;
  if (!price || !shopScrollManager) return;
  // Availability is sampled once, for the overlays only. It can change while the view is on
  // screen, so the press handlers ask again.
  const bool enabled = shopScrollManager->IsAvailable(good);
  if (price->Free()) {
    if (auto* free = MakeButton<PurchaseGoodPriceButtonView>(freeButtonTemplate)) {
      free->Clicked += {this, &PurchaseGoodPriceView::PurchaseWithCurrency};
      free->SetEnabledOverlay(enabled);
    }
    return;
  }
  // Set only when the button was really made. If the video template can't be loaded, the price
  // falls back to the store notice or the amount button instead of showing nothing.
  bool adMade = false;
  if (price->HasAdViewTimes() && price->AdViewTimes() >= 1) {
    if (auto* ad = MakeButton<PurchaseGoodPriceButtonAdView>(adButtonTemplate)) {
      adMade = true;
      ad->Init(good, true);
      ad->Clicked += {this, &PurchaseGoodPriceView::PurchaseWithAd};
      ad->SetEnabledOverlay(enabled && VideosReady());
    }
  }
  // A store product: this platform has no store to name its price or to sell it, which the
  // view says instead of offering a button that could only fail.
  if (!price->Sku().empty() && !adMade) SetActive(storeOnlyRoot, true);
  const wire::Price* amount = price->Price().get();
  if (amount && !adMade) {
    // Cash wins when both amounts are set. An amount that is possible but names neither field
    // leaves the currency empty, and no button is made.
    std::optional<wire::CurrencyType> currency;
    if (amount->HasAmount())
      currency = wire::CurrencyType::CASH;
    else if (amount->HasPremiumAmount())
      currency = wire::CurrencyType::GOLD;
    else if (!PriceChecks::IsPossible(amount))
      // A price whose amount did not fit its field names no currency; it still shows, as not
      // for sale.
      currency = wire::CurrencyType::GOLD;
    if (currency) {
      if (auto* button = MakeButton<PurchaseGoodPriceButtonAmountView>(amountButtonTemplate)) {
        button->Init(price->Price(), *currency, good->Promo());
        button->Clicked += {this, &PurchaseGoodPriceView::PurchaseWithCurrency};
        button->SetEnabledOverlay(enabled && PriceChecks::IsForSale(amount));
      }
    }
  }
}

// Returns whether the purchase may go on and, when it may not, shows one ticker with the reason.
// Without a good, a shop or tickers it refuses silently.
bool PurchaseGoodPriceView::CheckIsAvailable() {
  const Ptr<wire::PurchaseGood>& good = purchaseGood_;
  ShopScrollManager* shop = shopScrollManager.get();
  if (!good || !shop) return false;
  if (shop->IsAvailable(good)) return true;
  TickersManager* tickers = tickersManager.get();
  if (!tickers) return false;
  // A cooldown is tested before expiry, because both make the good unavailable by time and a
  // paused good will come back.
  if (!shop->IsAvailableByTime(*good) && shop->IsCooldownActive(*good)) {
    tickers->ShowMessage("labelGoodPaused");
  } else if (!shop->IsAvailableByTime(*good) && shop->IsExpired(*good)) {
    // From here the VIP and subscription rules are told apart. Both met means some other rule
    // refused; VIP met leaves the subscription as the cause; otherwise the VIP level is named,
    // even when the subscription is missing too.
    tickers->ShowMessage("labelGoodExpirationTime");
  } else if (shop->IsAvailableByVip(*good) && shop->IsAvailableBySubscription(*good)) {
    tickers->ShowMessage("labelItemNotAvailable");
  } else if (shop->IsAvailableByVip(*good)) {
    tickers->ShowMessage("labelGoodNeedSubscription");
  } else {
    tickers->ShowLocalizedMessage(
        Format(Localize("labelVipWarningTicker"), good->RequiredMinVipLevel()));
  }
  return false;
}

void PurchaseGoodPriceView::PurchaseWithCurrency() {
  if (!CheckIsAvailable() || !priceManager || !inAppPurchaseManager) return;
  // CheckIsAvailable has already established that the good is not null. The local copy of the
  // pointer keeps this good alive through the calls below, even if the view is given another.
  Ptr<wire::PurchaseGood> good = purchaseGood_;
  // The overlay does not stop a press, so a price that is not for sale is refused here as well,
  // before any funds are checked.
  if (!PriceChecks::IsForSale(good->Price().get())) {
    priceManager->RefuseImpossibleGood(good->Price().get());
    return;
  }
  auto product = New<InAppProductInfo>(good, false);
  std::string message;
  if (good->Prizes()) {
    // Only the first prize with blueprint improvers shapes the confirmation text: the type comes
    // from its first improver and the count from the length of its list, so three entries are
    // announced as three. Without such a prize the message stays empty.
    for (const Ptr<wire::GoodPrize>& prize : *good->Prizes()) {
      const wire::Prize* p = prize ? prize->Prize().get() : nullptr;
      if (!p || !p->HasBlueprintImprovers() || !p->BlueprintImprovers() ||
          p->BlueprintImprovers()->empty())
        continue;
      const auto& first = (*p->BlueprintImprovers())[0];
      message = STV::ConfirmPurchaseUtils::GetConfirmPurchaseMessage(
          first ? first->Type() : wire::UpgradeBlueprintImproverType{},
          good->Price() ? good->Price()->Price() : nullptr,
          static_cast<int32_t>(p->BlueprintImprovers()->size()));
      break;
    }
  }
  STV::ConfirmPurchaseScreenConfig confirm;
  confirm.message = message;
  // Copied at the press, so a later Init with another setting does not change a purchase already
  // under way.
  const bool celebrate = showCelebrationPopup_;
  // Nothing is bought at this point: the purchase request sits in the callback given to CheckFunds
  // and is built only when that runs.
  priceManager->CheckFunds(
      good->Price() ? good->Price()->Price() : nullptr,
      {{this,
        [this, product, celebrate] {
          auto config = std::make_shared<PurchasingGoodConfig>();
          config->Source = wire::PurchaseSource::Shop;
          config->Product = product;
          config->ShowCelebrationPopup = celebrate;
          config->OnSuccess = {{this, [this] {
                                  // Cleared before the events fire, so listeners find the purchase
                                  // finished. Success is announced before the rebuild, which may
                                  // replace this view.
                                  purchasing_ = false;
                                  PurchaseSuccess.Fire();
                                  RebuildRequested.Fire();
                                }}};
          // A purchase whose answer was lost and that the server applied has been bought: the
          // player was told so, and the view goes on as after a purchase.
          std::weak_ptr<PurchasingGoodConfig> sent = config;
          // The config owns this callback, so capturing the config by shared pointer would make a
          // cycle that never frees it. The weak pointer still lets the callback read whether the
          // purchase was applied.
          config->OnFailure = {{this, [this, sent] {
                                  purchasing_ = false;
                                  if (auto c = sent.lock(); c && c->AppliedThoughAnswerLost) {
                                    PurchaseSuccess.Fire();
                                    RebuildRequested.Fire();
                                    return;
                                  }
                                  if (tickersManager)
                                    tickersManager->ShowMessage("labelShopPurchaseFailed");
                                  PurchaseFailed.Fire();
                                }}};
          // Set before the call, because a callback that ran inside PurchaseV2 would clear the
          // flag first and a later assignment would leave it stuck at true.
          purchasing_ = true;
          inAppPurchaseManager->PurchaseV2(config);
        }}},
      {}, false, false, confirm);
}

void PurchaseGoodPriceView::PurchaseWithAd() {
  if (!CheckIsAvailable() || !videoOffersManager) return;
  VideoOffersManager& videos = *videoOffersManager;
  if (!videos.IsSupported()) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeNon");
    return;
  }
  if (!videos.IsActive(wire::VideoOfferType::PURCHASE)) {
    if (tickersManager) tickersManager->ShowMessage("labelShopFreeConsHint");
    return;
  }
  VideoOfferDetails details;
  const auto& profile = settings ? settings->Profile() : nullptr;
  // The current car's id goes along with the order when there is one; otherwise the field keeps
  // its default.
  if (profile && profile->PlayerCars)
    if (auto car = profile->PlayerCars->CurrentCar()) details.stockCarId = car->CarId();
  details.purchaseGood = purchaseGood_;
  // Only the id is carried into the answer, which looks the good up again: the object held now has
  // the view count from before the video.
  const std::string goodId = purchaseGood_->Id();
  // The answer may come after the view went (the player left the shop, or its strip was built
  // again): what the video paid is still shown and the tab's view time still kept; only this
  // view's own events need the view.
  Ref<PurchaseGoodPriceView> view(this);
  Ptr<UIManager> ui = uiManager.ptr();
  Ptr<Settings> playerState = settings.ptr();
  Ptr<ShopScrollManager> shop = shopScrollManager.ptr();
  // The answer's handler is tied to the shop and captures no bare pointer to this view. The
  // failure handler uses the view directly and is tied to it, since it does nothing but fire the
  // view's event.
  videos.Activate(
      wire::VideoOfferType::PURCHASE,
      {{Keep{shop},
        [view, ui, playerState, shop,
         goodId](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
          Ptr<wire::PurchaseGood> fresh = shop->TryFindGood(goodId);
          // A count back at zero on a good that needs videos is taken as a completed round. With
          // three views needed, counts of 1 and 2 open no popup, and the third view, which shows
          // as 0, opens the reward. A popup already found is not doubled.
          const bool startedOver = fresh && fresh->AdTimesViewed() == 0 && fresh->Price() &&
                                   fresh->Price()->AdViewTimes() > 0;
          if (startedOver && ui && !ui->GetScreen<MultiRewardPopupScreen>() && response &&
              response->Award()) {
            if (auto* popup = ui->Open<MultiRewardPopupScreen>())
              popup->Init(
                  Localize("fortuneWheelRewardHeader") + " ", "",
                  PrizeExtention::ToRewardPrizes(response->Award()->CollectedPrize(), nullptr),
                  false);
          }
          if (playerState)
            ShopScrollNotifyUtility::UpdateLastTimeAdViewByGood(*playerState, *shop, goodId);
          // The reference is read only now, after the reward and the view time are dealt with, and
          // yields null if the view has gone.
          if (PurchaseGoodPriceView* still = view.get()) {
            still->PurchaseSuccess.Fire();
            still->RebuildRequested.Fire();
          }
        }}},
      details, {{this, [this] { PurchaseFailed.Fire(); }}});
}

// ---- promotion ----

namespace {

void ShowBadge(const wire::CustomBadge& badge, const Ref<SceneObject>& root,
               const Ref<UiText>& text, const Ref<UiPlate>& background) {
  SetActive(root, true);
  // The localized text wins over the plain one. A colour the badge does not set leaves the
  // widget's present colour as it is.
  SetText(text, badge.LocalizedText()
                    ? LocalizationExtensions::ParseServerLocalization(badge.LocalizedText())
                    : badge.Text());
  if (badge.HasTextColor())
    if (UiText* t = text.get()) t->SetColor(ToUiColor(badge.TextColor()));
  if (badge.HasBkgrColor())
    if (UiPlate* b = background.get()) b->SetFill(ColorText(badge.BkgrColor()));
}

}  // namespace

void PurchaseGoodPromoView::Init(const Ptr<wire::PurchaseGood>& good) {
  // All parts start hidden, so a good without a promotion clears what an earlier one showed.
  SetActive(stickerRoot, false);
  SetActive(markerRoot, false);
  SetActive(installPriceRoot, false);
  if (!good) return;
  // A prize counts as promoted only while it is active and has a badge or a sticker text.
  auto promoted = [](const wire::GoodPrize& p) {
    return p.Active() && (p.Badge() || p.HasStickerText());
  };
  const wire::GoodPrize* prize = nullptr;
  if (good->Prizes()) {
    // Two passes over the prizes: the first promoted one-time prize wins wherever it stands in the
    // list, and only without one does the first promoted prize of any kind count.
    for (const auto& p : *good->Prizes())
      if (p && promoted(*p) && p->OneTime()) {
        prize = p.get();
        break;
      }
    if (!prize)
      for (const auto& p : *good->Prizes())
        if (p && promoted(*p)) {
          prize = p.get();
          break;
        }
  }
  const wire::GoodPromo* promo = good->Promo().get();
  const bool promoActive = promo && promo->Active();
  // A chosen prize replaces the good's own promotion completely. If it has a badge but no sticker,
  // the sticker stays hidden even when the promotion has one; the two sources are never mixed.
  const wire::CustomBadge* sticker = prize         ? prize->Sticker().get()
                                     : promoActive ? promo->Sticker().get()
                                                   : nullptr;
  const wire::CustomBadge* marker = prize         ? prize->Badge().get()
                                    : promoActive ? promo->Badge().get()
                                                  : nullptr;
  if (sticker) ShowBadge(*sticker, stickerRoot, stickerText, stickerBackground);
  if (marker) ShowBadge(*marker, markerRoot, markerText, markerBackground);
  // The install price note depends on the good's promotion alone, so it can appear beside a
  // prize's badge.
  if (promoActive && showInstallPrice && promo->ShowInstallPrice()) {
    SetActive(installPriceRoot, true);
    SetText(installPriceText, Localize("labelPromoInstallCostIncluded"));
  }
}

// ---- restrictions ----

int32_t PurchaseGoodRestrictionsView::RemainingCount(const wire::PurchaseGood& good) {
  // INT_MAX stands for no limit, and the smallest remainder of the limits that are set wins: 3
  // left before the price reset and 1 left globally give 1. With no limit the result is 0, the
  // same as when sold out, so callers can only act on a positive number.
  int32_t left = INT_MAX;
  if (good.HasPurchaseTimesLimitBeforePriceReset())
    left = std::min(
        left, good.PurchaseTimesLimitBeforePriceReset() - good.TimesPurchasedSinceLastPriceReset());
  if (good.HasGlobalPurchaseTimesLimit())
    left = std::min(left, good.GlobalPurchaseTimesLimit() - good.GlobalPurchasedTimes());
  if (good.HasPurchaseTimesLimit())
    left = std::min(left, good.PurchaseTimesLimit() - good.PurchasedTimes());
  return left == INT_MAX ? 0 : left;
}

// Gives the first reason that applies, so the order of the tests decides what a good locked for
// several reasons says. The shop manager is used without a check; Init calls this only after
// making sure it is there.
std::string PurchaseGoodRestrictionsView::LockText(const wire::PurchaseGood& good) const {
  const ShopScrollManager& shop = *shopScrollManager;
  if (!shop.IsAvailableToBuy(good)) return Localize("labelItemNotAvailable");
  if (!shop.IsAvailableBySubscription(good))
    return Localize("labelStoryRaceWarnLicense1") + " " + Localize("labelSubscription") + " (" +
           Localize("labelSubscriptionInvestment") + ")";
  if (!shop.IsAvailableByVip(good))
    return Format(Localize("labelVipWarningTicker"), good.RequiredMinVipLevel());
  if (!ShopScrollManager::IsAvailableByCount(good) ||
      !ShopScrollManager::IsAvailableByCountGlobal(good))
    return Localize("labelGoodNoGoods");
  if (!shop.IsAvailableByTime(good) || !ShopScrollManager::IsAvailableByResetTime(good))
    return Localize("labelItemNotAvailable");
  // Reached when the shop refuses the good for a reason none of the tests above covers, so the
  // lock never appears without a text.
  return Localize("labelGoodNoGoods");
}

void PurchaseGoodRestrictionsView::Init(const Ptr<wire::PurchaseGood>& good) {
  SetActive(timerRoot, false);
  SetActive(noticeRoot, false);
  SetActive(lockRoot, false);
  if (!good || !shopScrollManager) return;
  int64_t end = 0;
  std::string marker;
  // A running cooldown takes precedence over the expiration time, and there is one timer for both.
  // An empty marker means that neither applies and the timer stays hidden.
  if (shopScrollManager->TryGetMaxCooldownTimestamp(*good, end)) {
    marker = "labelLeagueStartTime";
  } else if (good->HasExpirationTimestamp()) {
    end = good->ExpirationTimestamp();
    marker = "labelGoodExpirationTime";
  }
  if (!marker.empty()) {
    SetActive(timerRoot, true);
    SetActive(timerMarkerRoot, true);
    SetText(timerMarkerText, Localize(marker));
    PaintTimer(*good);
    if (Timer* t = timer.get())
      t->Init(static_cast<int32_t>(end), {{this, &PurchaseGoodRestrictionsView::OnTimerEnded}}, "",
              "");
  }
  // Both an unlimited and a used-up good stop here; for the latter the lock below speaks instead.
  if (const int32_t left = RemainingCount(*good); left > 0) {
    SetActive(noticeRoot, true);
    SetText(noticeText, Format("{0} {1}", left, Localize("labelAllSudscriptionPresHeader2")));
  }
  if (!shopScrollManager->IsAvailable(good)) {
    SetActive(lockRoot, true);
    SetText(lockText, LockText(*good));
  }
  if (UiText* limited = purchaseLimitedText.get()) {
    const int32_t limit = good->PurchaseTimesLimit();
    limited->GameObject()->SetActive(limit > 0);
    // Shows what is left out of the limit: 2 bought of 5 reads "3/5". The lower bound keeps a
    // count above the limit at "0/5" rather than a negative number.
    if (limit > 0)
      limited->SetText(Format("{0}/{1}", std::max(0, limit - good->PurchasedTimes()), limit));
  }
}

void PurchaseGoodRestrictionsView::PaintTimer(const wire::PurchaseGood& good) {
  // Starting from the defaults on each call keeps a reused view from holding on to an earlier
  // promotion's colours. The badge may replace the background, the text colour or both.
  std::string background = defaultMarkerBackgroundColor;
  UiColor text = defaultMarkerTextColor;
  const wire::CustomBadge* badge = good.Promo() ? good.Promo()->Badge().get() : nullptr;
  if (badge && badge->HasBkgrColor()) background = ColorText(badge->BkgrColor());
  if (badge && badge->HasTextColor()) text = ToUiColor(badge->TextColor());
  for (const Ref<UiText>* label : {&timerText, &timerMarkerText})
    if (UiText* l = label->get()) l->SetColor(text);
  for (const Ref<UiPlate>* plate : {&timerBackground, &timerMarkerBackground})
    if (UiPlate* p = plate->get()) p->SetFill(background);
}

// Hides the parts one by one rather than this component's object, which may also carry the rest of
// the good's view.
void PurchaseGoodRestrictionsView::Hide() {
  for (const Ref<SceneObject>* part : {&timerRoot, &noticeRoot, &lockRoot}) SetActive(*part, false);
  if (UiText* limited = purchaseLimitedText.get()) limited->GameObject()->SetActive(false);
}

// The end of a cooldown or of the sale changes what may be bought, so the shop is asked to sync
// and the owner to rebuild; this view does not refresh itself.
void PurchaseGoodRestrictionsView::OnTimerEnded() {
  SetActive(timerRoot, false);
  if (shopScrollManager) shopScrollManager->RequestSync(true);
  RebuildRequested.Fire();
}

// ---- the whole view ----

void PurchaseGoodView::Init(const Ptr<wire::PurchaseGood>& good, bool displayPrice,
                            bool displayRestrictions, const std::string& screenOpenedFrom,
                            bool isPopup, bool showCelebrationPopup) {
  // These two are stored first because LogWatchedToDS, at the end of this method, reads them.
  isPopup_ = isPopup;
  screenOpenedFrom_ = screenOpenedFrom;
  // A missing UI manager is taken as the sign that this object has not been injected yet. It has
  // to happen before the log call, which may need the manager to name the active screen.
  if (!uiManager) DependencyInjector::InjectObject(*this);
  good_ = good;
  // A null good leaves the texts and child views as they were, and nothing is logged.
  if (!good) return;
  SetText(titleText, LocalizationExtensions::ParseServerLocalization(good->LocalizedName()));
  SetActive(descriptionRoot, false);
  // The description shows only if this view allows it and the good has a slogan; the root was
  // hidden just above for the other cases.
  if (showDescription && good->LocalizedSlogan()) {
    SetActive(descriptionRoot, true);
    SetText(descriptionText,
            LocalizationExtensions::ParseServerLocalization(good->LocalizedSlogan()));
  }
  if (PurchaseGoodPriceView* price = purchaseGoodPrice.get()) {
    // With displayPrice off, the price view is switched off and gets no good, so no buttons are
    // made for it.
    price->GameObject()->SetActive(displayPrice);
    if (displayPrice) price->Init(good, showCelebrationPopup);
    price->RebuildRequested += {this, [this] { RebuildRequested.Fire(); }};
  }
  SetActive(priceBand, displayPrice);
  if (PurchaseGoodPrizeView* prize = purchaseGoodPrize.get()) prize->Init(good);
  if (PurchaseGoodPromoView* promo = promoView.get()) promo->Init(good);
  if (PurchaseGoodRestrictionsView* restrictions = restrictionsView.get()) {
    // The restrictions may sit on the view's own object: their parts are hidden instead.
    if (displayRestrictions)
      restrictions->Init(good);
    else
      restrictions->Hide();
    restrictions->RebuildRequested += {this, [this] { RebuildRequested.Fire(); }};
  }
  // A good without a colour keeps the fill already on the plate.
  if (good->HasColor())
    if (UiPlate* tone = toneGraphic.get()) tone->SetFill(ColorText(good->Color()));
  LogWatchedToDS();
}

// An inactive object, or one with no rect or canvas, counts as not visible before any geometry is
// looked at.
bool PurchaseGoodView::IsVisible() const {
  const auto* rect = GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
  if (!rect || !rect->Canvas() || !GameObject()->ActiveInHierarchy()) return false;
  // Seen once a corner of it is on the screen.
  return TransformExtensions::IsVisibleFrom(*rect);
}

void PurchaseGoodView::LogWatchedToDS() {
  // Needs good_ to be set and the object active in the hierarchy; a view prepared under an
  // inactive parent reports nothing.
  if (!good_ || !GameObject() || !GameObject()->ActiveInHierarchy()) return;
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  if (!analytics) return;
  // The name given to Init wins; without one, the active screen's object name is used. With
  // neither, the event is sent with an empty placement.
  std::string placement = screenOpenedFrom_;
  if (placement.empty() && uiManager)
    if (ScreenController* screen = uiManager->ActiveScreen(); screen && screen->GameObject())
      placement = screen->GameObject()->Name();
  analytics->TrackGoodProductWasOnScreen(*good_, placement, isPopup_);
}
