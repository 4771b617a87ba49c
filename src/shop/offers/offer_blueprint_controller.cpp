/*
 * Shows one blueprint offer on its own screen and passes its purchase on. Init stores the offer
 * and fills the texts, the card and the stars from it. OnStart closes the screen if no blueprint
 * offer has been stored by then, so Init has to run first. Buy uses the same stored offer and
 * leaves the closing of the screen to a callback.
 */
#include "shop/offers/offer_blueprint_controller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/upgrade_offer_tiles.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/cards/blueprint_cards.h"
#include "wire/BlueprintOffer.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(OfferBlueprintController, ToolkitScreenController, FIELD(offerWithSale),
        FIELD(offerWithoutSale), FIELD(priceLbl), FIELD(buttonPriceLbl), FIELD(marketPriceLbl),
        FIELD(offerLblOnly), FIELD(carNameLbl), FIELD(unitLbl), FIELD(blueprintParent),
        FIELD(star1), FIELD(star2), FIELD(star3), FIELD(starsLayout), METHOD(Buy));

namespace {

void Write(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

std::string Upper(std::string text) {
  // toupper needs a value in unsigned char range, hence the lambda's parameter type; a negative
  // char would be undefined behaviour. It works byte by byte, so it suits single-byte letters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void OfferBlueprintController::OnStart() {
  ToolkitScreenController::OnStart();
  if (!blueprintOffer_) CloseScreen();
}

void OfferBlueprintController::Init(const Ptr<wire::SpecialOffer>& offer) {
  offer_ = offer;
  // The whole offer is kept beside its blueprint part because the purchase needs it.
  blueprintOffer_ = offer ? offer->BlueprintOffer() : nullptr;
  if (blueprintOffer_) Fill();
}

void OfferBlueprintController::Fill() {
  const wire::BlueprintOffer& bp = *blueprintOffer_;
  // Exactly one of the two layouts is active; a discount of 0 selects the one without a sale.
  const bool sale = bp.DiscountInPercent() > 0;
  offerWithSale->SetActive(sale);
  offerWithoutSale->SetActive(!sale);
  // A missing price is shown as 0. The same text goes to the price label and the button, so the
  // two cannot differ.
  const std::string now =
      Format("{0:0}", bp.DiscountPrice() ? bp.DiscountPrice()->PremiumAmount() : 0);
  Write(priceLbl, now);
  Write(buttonPriceLbl, now);
  Write(marketPriceLbl, std::to_string(bp.FullPrice() ? bp.FullPrice()->PremiumAmount() : 0));
  Write(offerLblOnly, Upper(Localize("labelCarIntroCarReq1")));

  const wire::UpgradeBlueprint* blueprint = bp.UpgradeBlueprint().get();
  // The prices above are already written, so an offer without a blueprint still shows them, but no
  // card, stars or names.
  if (!blueprint) return;
  if (SceneObject* slot = blueprintParent.get())
    if (auto* card = AbstractItemSubcontroller::Create<ItemBigBlueprintSubcontroller>(slot, true)) {
      card->SetAbsoluteValues(false);
      card->Init(*blueprint, bp.PlayerCarId());
    }
  // Star i lights when the plus points exceed i: 2 plus points light star1 and star2 and turn
  // star3 off.
  const Ref<SceneObject>* stars[] = {&star1, &star2, &star3};
  for (int i = 0; i < 3; ++i)
    if (SceneObject* star = stars[i]->get()) star->SetActive(blueprint->PlusPoints() > i);
  // Requested after the stars were switched, so the row is arranged for those now active.
  if (SceneObject* layout = starsLayout.get())
    if (UiRect* rect = layout->GetComponent<UiRect>()) rect->MarkLayoutDirty();
  Write(unitLbl, LocalizationExtensions::GetUpgradeUnitName(blueprint->Category(),
                                                            blueprint->Unit(), false));
  const auto& cars = settings ? settings->Cars() : nullptr;
  if (Ptr<Cars::Car> car = cars ? cars->Item(blueprint->CarId()) : nullptr)
    Write(carNameLbl, car->ModelName());
}

void OfferBlueprintController::Buy() {
  // Without an offer or a profile a press does nothing.
  if (!blueprintOffer_ || !settings || !settings->Profile()) return;
  // Closing is handed over as a callback, so the screen stays open until BuyBlueprint fires it.
  UpgradeOffers::BuyBlueprint(settings->Profile(), marketManager.get(), tickersManager.get(),
                              offer_, this, {{this, [this] { CloseScreen(); }}});
}
