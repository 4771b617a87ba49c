// The garage scene's screen: the player's current car on the podium, hidden behind a loading
// indicator while another car is placed, with the ways to repair, customize, upgrade and the
// dealer. Back leads to the lobby.
//
// Each time the screen is shown it places the current car behind `CarIconLoading` (the car's
// brand and name, fading in over 0.2 s and out over 0.5 s, the buttons fading the other way);
// while a car is being placed the screen holds an input lock. `OnCarLoaded` fires once a newly
// placed car stands and the garage's offer popups are done (after a purchase the dealer waits
// for it); a car already in place is not placed again and raises nothing. A player who owns no
// car (one who left before choosing the first) sees an empty podium with the way to that choice.
// Once the car stands, the picture that the lobby's garage tile shows is drawn for it, once per
// car.
#pragma once

#include <functional>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class CarAssetManager;
class CarIconLoading;
class CarPreview;
class EnvironmentManager;
class GarageEnvironment;
class InputLock;
class MarketManager;
class PlayerCar;
class Profile;
class PurchaseGoodPopupPlacement;
class ShopScrollManager;
class UiButton;
class UiPicture;

// The garage's buttons for the car shown: customization, upgrades and the dealer.
class NavigationButtons : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<SceneObject> navigationPanelRoot, customizationRoot, upgradeRoot, carDealerRoot;
  // Shown instead of the styling button, with the atelier's logo, for an atelier-locked car.
  Ref<SceneObject> atelierBrandRoot;
  Ref<UiPicture> atelierBrandImage;

  void Init(const Ptr<PlayerCar>& playerCar, const Profile& profile);
  static bool IsUpgradeButtonAvailable(const PlayerCar& playerCar, const Profile& profile);

  void CustomizeCar();
  void UpgradeCar();
  void OpenCarDealer();

  // The dealer with its default filter, the new and in-stock cars counted as seen; a game
  // without the dealer screen says so and stays.
  static void OpenDefaultDealer(UIManager& ui, Settings& settings);
};

class GarageScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<MarketManager> marketManager{this};
  Inject<EnvironmentManager> envManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<ShopScrollManager> shopScrollManager{this};

  // Set from the template.
  Ref<NavigationButtons> navigationButtons;
  Ref<SceneObject> repairRoot;
  Ref<CarPreview> carPreview;
  Ref<CarIconLoading> loadingIndicator;
  // The way to the first-car choice, shown while the player owns no car at all.
  Ref<SceneObject> firstCarRoot;

  Event<> OnCarLoaded;

  GarageScreen();
  ~GarageScreen() override;

  Ptr<PlayerCar> CurrentPlayerCar() const;
  bool IsEnvironmentAndPlayerCarsEquals() const;
  // Whether a car is being placed (the screen holds its input lock).
  bool Loading() const;
  bool HasTopPanelCustomButton() const override { return false; }

  void LoadCurrentCar();
  void RepairCar();
  void OpenCarDealer();
  // A player without a car chooses the first one, as after the first race.
  void ChooseFirstCar();
  void UpdateRepairCustomizeUpgradeButtons();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnEnable() override;

 private:
  void PlaceCurrentCar();
  // No car to place: the podium stays empty and only the ways that need no car are offered.
  void ShowEmptyGarage();
  [[nodiscard]] Routine CarShown(bool loaded);
  void EndStep();
  void ReleaseLock();

  Ref<GarageEnvironment> environment_;
  Ptr<PlayerCar> lastEnvironmentPlayerCar_;
  HeldInputLock inputLock_;
  // The garage's goods popups, which open once the car stands.
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: The garage, car select and naming (`src/cars/garage/`; `assets/garage/`).
//
// - The garage scene opens on `GarageScreen` (its `SceneInitializer`; a caller's own starting
//   screen, such as the first-car choice, replaces it). Each showing places the current car on the
//   podium unless it already stands there, holding an input lock until it does; then `OnCarLoaded`
//   fires (the dealer waits for it after a purchase). `NavigationButtons` offer the customization
//   always, the upgrades when the car's engine is sound and `UPGRADE` is unlocked, and the dealer
//   once `CAR_DEALER` is; a blown engine shows the repair instead. `CarPreview` is the engine start
//   and pedal over the car the environment shows; it steps the car factory's simulation only
//   between `Init` and `NotReady`.
// - `CarSelectScreen` is the owned-car list (the top bar's car block, the career's race tiles and
//   the event entry open it; `InitCustomFilter` before it shows makes it an event's). The list
//   (`CarSelectListManager`) is headers and empty placeholders named
//   "Element-Category-<group>/Element-CarTile-Placeholder-<id>"; a pool of 24 tiles
//   ("Element-CarTile-QuickSelect-<n>") moves into the placeholders in view, two a frame. A tile's
//   toggle fills the panel (`CarSelectInfo`); its "Selector" chooses, repairs or upgrades. A choice
//   sends `PLAYER_CAR_SELECT`; a refused one puts the car the server knows back.
// - `RenameCarScreen` names a car being bought and answers once, after it has closed; the name rule
//   (`car_name_rule.h`: 3 to 30 UTF-16 units of Latin letters, digits, blanks, ":", "-" and "_") is
//   checked on screen, with the reason in an alert, before anything is sent; the car panel's rename
//   field uses the same rule.
// - `shop/not_enough/`: `NotEnoughFundsScreen` and `NotEnoughPremiumScreen` (base
//   `NoEnoughCurrency`) show the missing amount and lead to the shop (until it exists, a ticker
//   says it is not open yet) or to a video that covers the amount; `PriceManager::CheckFunds` opens
//   them, and the popup's close is the check's not-enough answer.
//   `NotEnoughFundsAndConsumablesScreen` offers to pay a shortfall of cash and parts in gold.
