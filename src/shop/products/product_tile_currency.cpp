/*
 * Fills the tile of a gold or cash pack. `Init` accepts only such packs, then `UpdateTile` reads
 * the amounts from the player's profile and runs the values, view and VIP steps. Values must come
 * before view, because that step decides whether a one-time offer has taken the marker that the
 * view step would otherwise fill with the product's badge. The pre-purchase setup runs all of this
 * first and then writes the saved figures over it.
 */
#include "shop/products/product_tile_currency.h"

#include <cmath>

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/products/store_price.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"
#include "wire/InAppPurchaseOffer.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

REFLECT(ProductTileCurrency, Component, FIELD(button), FIELD(background), FIELD(markerRoot),
        FIELD(markerText), FIELD(realPriceText), FIELD(titleText), FIELD(baseAmountText),
        FIELD(vipRoot), FIELD(vipPointsTxt), FIELD(oldAmountText), FIELD(oldPriceText),
        FIELD(saleBannerGo), FIELD(shineAnimation), OPTIONAL(storeOnlyRoot), METHOD(OnPressed));

namespace {

// An unset reference is skipped, so callers can switch parts that a template may lack.
void SetShown(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

void SetShown(const Ref<UiText>& text, bool on) {
  if (UiText* t = text.get()) t->GameObject()->SetActive(on);
}

}  // namespace

// The bonus is rounded up: a base of 250 at 15 percent gives 3750, then 37.5, and so 38. The
// product is formed in 64 bits because a large base times the percentage can exceed 32 bits before
// the division.
int32_t ProductTileCurrency::OfferBonus(int32_t base, int32_t bonusInPercent) {
  const int64_t product = static_cast<int64_t>(base) * bonusInPercent;
  return static_cast<int32_t>(std::ceil(static_cast<float>(product) / 100.0f));
}

void ProductTileCurrency::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ProductTileCurrency::Init(const Ptr<InAppProductInfo>& product) {
  // A tile made on a page that is not shown has not woken yet.
  DependencyInjector::InjectObject(*this);
  product_ = product;
  // A null product fails this test as well; a refused product is logged and the tile keeps its
  // look.
  const bool pack = product && (product->IsGoldCurrency() || product->IsCashCurrency());
  if (!pack) {
    Log::Warning("Not a gold or cash pack: " +
                 (product ? product->ToString() : std::string("null")));
    return;
  }
  UpdateTile();
}

void ProductTileCurrency::UpdateTile() {
  if (!product_ || !product_->Product || !settings || !settings->Profile()) return;
  const Profile& profile = *settings->Profile();
  Ptr<wire::SpecialOffer> offer =
      productManager ? productManager->GetSpecialOfferByServerId(product_->ServerId()) : nullptr;
  UpdateValues(offer, product_->GetBaseAmount(profile), product_->GetBonusAmount(profile));
  UpdateView();
  UpdateVip(vipManager ? vipManager->GetVipPoints(product_->Product.get()) : 0);
}

void ProductTileCurrency::UpdateValues(const Ptr<wire::SpecialOffer>& offer, int32_t base,
                                       int32_t bonus) {
  if (!product_ || !product_->Product) return;
  // The price sits on the buy button, which is off here: its colour is the button's look.
  realPriceText->SetText(StorePrice::Text(product_.get()));
  SetShown(storeOnlyRoot, true);
  // One lookup drives both the sale banner and the old price, so they appear and disappear
  // together. The old price is the store price of the product found here.
  Ptr<InAppProductInfo> twin = productManager ? productManager->GetSaleProduct(*product_) : nullptr;
  SetShown(saleBannerGo, twin != nullptr);
  SetShown(oldPriceText, twin != nullptr);
  if (twin) oldPriceText->SetText(StorePrice::Text(twin.get()));
  // Cleared on every pass, so a one-time offer seen earlier does not keep holding back the
  // product's own badge.
  bageOverridden_ = false;
  int32_t shownBase = base;
  if (offer) {
    if (offer->OneTime()) {
      SetShown(markerRoot, true);
      markerText->SetText(Localize("labelLobbyOfferX2_3"));
      bageOverridden_ = true;
    }
    const int32_t percent =
        offer->InAppPurchaseOffer() ? offer->InAppPurchaseOffer()->BonusInPercent() : 0;
    // The percentage applies to the base alone, and the product's own bonus is added afterwards. A
    // base of 1000 with 20 percent and a bonus of 50 shows 1200 + 50 = 1250, with 1000 as the old
    // amount.
    shownBase += OfferBonus(base, percent);
  }
  const int32_t total = shownBase + bonus;
  const wire::CurrencyType currency = product_->Product->CurrencyType();
  // With no offer and no bonus the total equals the base, and the old amount is hidden instead of
  // repeating the same number.
  SetShown(oldAmountText, base < total);
  if (base < total) UIExtensions::ShowSingleCurrency(*oldAmountText, base, currency);
  UIExtensions::ShowSingleCurrency(*baseAmountText, total, currency);
  // The phone's store sells the pack; here the button stays off.
  button->SetInteractable(false);
}

void ProductTileCurrency::UpdateView() {
  // The picture is looked up by the product's server id; when none is found the background stays
  // as it is.
  if (uiAssetManager && background)
    if (Ptr<UiSprite> picture =
            uiAssetManager->LoadSprite("PremiumShop/" + product_->ServerId(), true))
      picture->ApplyTo(background.get());
  titleText->SetText(product_->LocalizedTitle());
  // A one-time offer's marker wins over the badge, and the shine is then left as it was.
  if (bageOverridden_) return;
  const std::string badge = product_->LocalizedBadge();
  markerText->SetText(badge);
  SetShown(shineAnimation, product_->Badge() == wire::PurchaseProductBadge::BEST_VALUE);
  SetShown(markerRoot, !badge.empty());
}

void ProductTileCurrency::UpdateVip(int32_t points) {
  // Points alone are not enough: the VIP configuration must also be active for this part to show.
  SetShown(vipRoot, points > 0 && vipManager && vipManager->IsVipConfigActive());
  vipPointsTxt->SetText(std::to_string(points));
}

void ProductTileCurrency::InitPrePurchase(const InAppProductInfo::PrePurchaseState& state) {
  Init(state.Product);
  // These calls must follow `Init`, which works the amounts and points out from the current
  // profile and would overwrite the saved ones. The title and picture still come from `Init`.
  UpdateValues(state.SpecialOffer, state.ProductBaseAmount, state.ProductBonusAmount);
  UpdateVip(state.VipPoints);
  button->SetInteractable(false);
}
