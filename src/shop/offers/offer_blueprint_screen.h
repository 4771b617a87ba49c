// A blueprint special offer as a popup: the blueprint on its big card, the car it fits, the
// full and the discounted price in premium funds, and the buy button. A player who cannot pay
// is shown what is missing; a bought blueprint is named on the ticker and the popup closes.
//
//   if (auto* screen = uiManager->Open<OfferBlueprintScreen>()) screen->Init(offer);
//
// Opened without an offer it closes at once. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class MarketManager;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;

class OfferBlueprintScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<MarketManager> _marketManager{this};
  Inject<TickersManager> _tickersManager{this};

  // Set from the template.
  Ref<SceneObject> _blueprintBig;              // the slot of the blueprint's big card
  std::vector<std::string> _discountElements;  // paths below the screen: shown for a discount
  Ref<UiText> _oldPriceLabel;
  Ref<UiText> _discountPriceLabel;
  std::vector<std::string> _closeButtons;  // paths below the screen
  Ref<UiButton> _buyButton;
  Ref<UiPicture> _carImage;
  Ref<UiText> _carModel;

  void Init(const Ptr<wire::SpecialOffer>& offer);
  void Buy();
  void Close() { CloseScreen(); }
  const Ptr<wire::SpecialOffer>& Offer() const { return _offer; }
  // The offer's blueprint offer, its blueprint and that blueprint's car; null or 0 without.
  wire::BlueprintOffer* BlueprintOffer() const;
  wire::UpgradeBlueprint* UpgradeBlueprint() const;
  int32_t BlueprintCarId() const;

 protected:
  void OnStart() override;

 private:
  void Fill();
  Ptr<wire::SpecialOffer> _offer;
};
