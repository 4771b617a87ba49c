// A blueprint special offer in the toolkit's popup layer: the blueprint's big card with values
// relative to the player's car it is meant for, up to three stars for its plus points, the car
// and the unit it fits, and the price with or without a sale. "Get it now" buys it as the
// canvas offer does; skip and back close it.
//
//   if (auto* popup = uiManager->Open<OfferBlueprintController>()) popup->Init(offer);
//
// Opened without a blueprint offer it closes at once. Main thread only.
#pragma once

#include <array>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class MarketManager;
class SceneObject;
class TickersManager;
class UiText;

class OfferBlueprintController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<MarketManager> marketManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template.
  Ref<SceneObject> offerWithSale, offerWithoutSale;
  Ref<UiText> priceLbl, buttonPriceLbl, marketPriceLbl;
  Ref<UiText> offerLblOnly, carNameLbl, unitLbl;
  Ref<SceneObject> blueprintParent;
  Ref<SceneObject> star1, star2, star3, starsLayout;

  void Init(const Ptr<wire::SpecialOffer>& offer);
  // Buys the offer, or shows how much premium currency is missing.
  void Buy();
  const Ptr<wire::BlueprintOffer>& BlueprintOffer() const { return blueprintOffer_; }

 protected:
  void OnStart() override;

 private:
  void Fill();
  Ptr<wire::SpecialOffer> offer_;
  Ptr<wire::BlueprintOffer> blueprintOffer_;
};
