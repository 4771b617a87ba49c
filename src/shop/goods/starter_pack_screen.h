// The starter pack: the goods popup of a pack that gives a car. It shows the pack's car as the
// pack dresses it, the pack's price with the way to buy it, and asks before it lets the player
// leave: every close (the close button, Back) opens the exit question, whose accept closes the
// screen and whose cancel keeps it.
//
//   if (auto* pack = uiManager->Open<StarterPackScreen>())
//     pack->Init(good, wire::GoodPopupPlacement::LOBBY, "", next, true);
//
// A good without a car prize, or whose car the catalogue does not know, shows the pack without
// a car (logged once per good). Like the bundle offer, once another screen has covered it, it
// closes instead of coming back. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "shop/goods/custom_in_app_popup.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class OpponentView;
class Planimator;
class PurchaseGoodPriceView;
class CanvasInputModule;
class UiButton;
class UiText;

namespace StarterPackHelper {

// The car a starter pack gives: the first car of the good's first prize and its catalogue car.
struct StarterPackCarInfo {
  Ptr<wire::PurchaseGood> good;
  Ptr<wire::PrizeCar> prizeCar;
  Ptr<Cars::Car> car;
  bool IsValid() const { return good && prizeCar && car; }
};

StarterPackCarInfo GetStarterPackCarInfo(const Ptr<wire::PurchaseGood>& good);
// The dealer's kind of build that dresses the car as the prize does: its customization, rank,
// upgrades and suspension. Null for a null prize car.
Ptr<wire::CarCustomBuild> GetCustomBuildOfPrizeCar(const Ptr<wire::PrizeCar>& prizeCar);

}  // namespace StarterPackHelper

// The question "leave the offer?" over the starter pack. Hidden until Show.
class StarterPackExitPopup : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<Planimator> animator;
  std::string showAnimation = "show", hideAnimation = "hide";
  Ref<UiButton> cancelButton, acceptButton;

  Event<> Accepted;

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }
  void Cancel() { Hide(); }
  void Accept();

 protected:
  void Awake() override;

 private:
  static CanvasInputModule* Input();

  bool shown_ = false;
  Ref<SceneObject> before_;
};

class StarterPackScreen : public OnceShownInAppPopup {
  REFLECTED;

 public:
  // Set from the template.
  Ref<OpponentView> carView;
  Ref<SceneObject> carRoot;  // hidden when the pack names no car the catalogue knows
  Ref<UiText> titleText;     // the good's own name, when the server gives one
  Ref<PurchaseGoodPriceView> priceView;
  Ref<StarterPackExitPopup> exitPopup;
  Ref<UiButton> closeButton;

  Inject<CarAssetManager> carAssetManager{this};

  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;
  // Asks before leaving: opens the exit question.
  void RequestClose();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;

 private:
  void ShowCar();
};
