// The cogs offer tile: a good that gives cogs to the cars of one class, drawn over the running
// drag season stage's background with the class's race and street icons, the number of cogs
// and, when asked, the price. Its buttons buy the good for a current car of that class; with
// another car they first lead to car select (a car of the class is owned) or to the dealer,
// filtered to the class (none is owned).
//
//   tile->Init(good, seasonManager->GetActiveStage(false), true);
//   tile->Purchased += {this, &Screen::OnCogsBought};
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/CarClass.h"
#include "wire/wire_fwd.h"

class EventRestrictions;
class InAppPriceInfoView;
class Settings;
class UIAssetManager;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

class CarCogsOfferTile : public Component {
  REFLECTED;

 public:
  static constexpr const char* TemplatePath = "shop/Products/Element-ProductTile-CogsOffer";

  Inject<UIAssetManager> uiAssetManager{this};
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiPicture> currentRaceBackground, raceCarClassIcon, streetCarClassIcon;
  Ref<UiText> cogsCountLabel;
  Ref<SceneObject> priceRoot;
  Ref<InAppPriceInfoView> priceInfo;              // the good's price, in the price area
  std::vector<std::string> purchaseOfferButtons;  // paths below the tile

  // Fires once the good has been bought here.
  Event<> Purchased;

  void Init(const Ptr<wire::PurchaseGood>& good, const Ptr<wire::SeasonStageInfo>& stage,
            bool displayPrice);
  void DisplayCogsCount(const std::string& text);
  // Whether the current car is of that class.
  bool IsCurrentCarFitForClassRestriction(wire::CarClass carClass);
  // The class's race and street tiers as a career restriction.
  Ptr<EventRestrictions> GetCarRestrictions(wire::CarClass carClass);
  // Whether the player owns a car of the class in the race or street tier.
  bool HasSuitableCar(wire::CarClass carClass);
  void Buy();

  const Ptr<wire::PurchaseGood>& Good() const { return good_; }
  const Ptr<wire::CarsCogsImprovers>& Improvers() const { return carsCogsImprovers_; }

 private:
  Ptr<wire::PurchaseGood> good_;
  Ptr<wire::CarsCogsImprovers> carsCogsImprovers_;
};
