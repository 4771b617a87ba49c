/*
 * Shows a prize box either as free or at its price, and acts on a press accordingly. Init stores
 * the box and draws it; after that UpdateFreeTimer redraws the free state whenever an ad loads or
 * the countdown calls back. A press asks for the cooldown afresh and then opens the purchase
 * popup, plays a video before the claim, or claims at once.
 */
#include "shop/products/product_tile_prizebox.h"

#include <optional>
#include <string>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "rewards/gifts/gifts_manager.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/ClaimGiftResponse.h"
#include "wire/Price.h"
#include "wire/PrizeBoxType.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/record.h"

REFLECT(ProductTilePrizebox, Component, FIELD(button), FIELD(background), FIELD(priceText),
        FIELD(title), FIELD(freeBoxAvailable), FIELD(freeBoxTimerRoot), FIELD(freeBoxTimeLeft),
        FIELD(videoAdIconGo), METHOD(OnClick));

namespace {

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

std::string ProductTilePrizebox::GetPrizeBoxNameLocalized(wire::PrizeBoxType type) {
  return ChestPopupScreen::GetPrizeBoxNameLocalized(type);
}

void ProductTilePrizebox::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ProductTilePrizebox::OnDestroy() {
  // Takes back the handler that Init registered under this owner, so the longer-lived manager does
  // not call a destroyed tile.
  if (videoOffersManager) videoOffersManager->OnAdLoaded.RemoveOwner(this);
}

void ProductTilePrizebox::Init(const Ptr<wire::PurchasePrizeBox>& box) {
  // A tile made on a page that is not shown has not woken yet.
  DependencyInjector::InjectObject(*this);
  box_ = box;
  // Only BASIC maps to bronze; any other type, and a null box too, gets the silver offer.
  videoOfferType_ = box && box->Type() == wire::PrizeBoxType::BASIC
                        ? wire::VideoOfferType::CHEST_BRONZE
                        : wire::VideoOfferType::CHEST_SILVER;
  UpdateView();
  if (videoOffersManager) {
    // Removing first keeps a second Init from leaving two handlers. The tile listens because a
    // newly loaded ad can swap the "free" label for the video icon.
    videoOffersManager->OnAdLoaded.RemoveOwner(this);
    videoOffersManager->OnAdLoaded += {this, &ProductTilePrizebox::UpdateFreeTimer};
  }
}

void ProductTilePrizebox::UpdateView() {
  if (!box_) return;
  if (spriteManager)
    if (Ptr<UiSprite> picture = spriteManager->GetPrizeboxBackground(box_->Type());
        picture && background)
      picture->ApplyTo(background.get());
  title->SetText(GetPrizeBoxNameLocalized(box_->Type()));
  UpdateFreeTimer();
}

bool ProductTilePrizebox::IsFree() const {
  if (!box_ || !giftsManager) return false;
  // The cooldown has three cases: no value means no free box for this type, above zero means still
  // waiting, and zero or less means free now. So 90 is not free, 0 is.
  std::optional<int64_t> cooldown = giftsManager->GetCooldown(box_->Type());
  return cooldown && *cooldown <= 0;
}

void ProductTilePrizebox::UpdateFreeTimer() {
  if (!box_ || !giftsManager) return;
  std::optional<int64_t> cooldown = giftsManager->GetCooldown(box_->Type());
  UiText* price = priceText.get();
  if (cooldown && *cooldown <= 0) {
    if (price) {
      price->SetText(Localize("labelFree"));
      price->SetColor(UiColor{0xFFFFFFFF});
    }
    // OnClick makes the same test, so the icon is shown just when a press would play a video.
    const bool video = videoOffersManager && videoOffersManager->IsActive(videoOfferType_) &&
                       videoOffersManager->HasLoadedAd();
    if (price) price->GameObject()->SetActive(!video);
    Show(videoAdIconGo, video);
    Show(freeBoxAvailable, true);
  } else {
    Show(videoAdIconGo, false);
    if (price) {
      price->GameObject()->SetActive(true);
      UIExtensions::ShowSingleCurrency(*price, box_->Price().get());
    }
    Show(freeBoxAvailable, false);
  }
  if (!cooldown) {
    Show(freeBoxTimerRoot, false);
    return;
  }
  Show(freeBoxTimerRoot, *cooldown > 0);
  // The timer takes an end time, not a length: server time 1000 with a cooldown of 90 gives 1090.
  // It also gets this method as its callback, which reads the cooldown again and redraws the tile.
  if (*cooldown > 0 && freeBoxTimeLeft && settings)
    freeBoxTimeLeft->Init(static_cast<int32_t>(settings->CurrentServerTimestamp() + *cooldown),
                          {{this, &ProductTilePrizebox::UpdateFreeTimer}}, "", "");
}

void ProductTilePrizebox::OnClick() {
  if (!box_) {
    Log::Warning("prize box data is null");
    return;
  }
  if (!IsFree()) {
    // Not free now: the box is bought for game currency in its popup.
    Ptr<wire::PurchasePrizeBox> box = box_;
    // The popup is initialised only once it reports that it has started. The handler captures the
    // popup and the box but not the tile, so a later Init of the tile cannot change which box is
    // offered.
    if (auto* popup = uiManager ? uiManager->Open<ChestPopupScreen>() : nullptr)
      popup->OnStarted += {popup, [popup, box] { popup->Init(box, wire::PurchaseSource::Shop); }};
    return;
  }
  if (videoOffersManager && videoOffersManager->IsActive(videoOfferType_) &&
      videoOffersManager->HasLoadedAd()) {
    // The claim is left to the callback, hence the return right after; falling through would claim
    // a second time.
    videoOffersManager->Activate(videoOfferType_,
                                 {{this, [this](const auto&) { ClaimFreeBox(); }}});
    return;
  }
  ClaimFreeBox();
}

void ProductTilePrizebox::ClaimFreeBox() {
  if (!giftsManager || !box_) return;
  // The box is held by the callback, so the event names the box that was claimed even if Init has
  // given the tile another one meanwhile. The response itself is not read here.
  Ptr<wire::PurchasePrizeBox> box = box_;
  giftsManager->ClaimFreePrizeBox(
      box->Type(),
      {{this, [this, box](const Ptr<wire::ClaimGiftResponse>&) { OnFreeClaimOver.Fire(box); }}});
}
