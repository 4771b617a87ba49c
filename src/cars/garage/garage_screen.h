// The garage scene's screen: the player's current car on the podium, hidden behind a loading
// indicator while another car is placed, with the ways to repair, customize, upgrade and the
// dealer. Back leads to the lobby.
//
// Each time the screen is shown it places the current car; while a car is being placed the
// screen holds an input lock. `OnCarLoaded` fires once a newly placed car stands and the
// garage's offer popups are done (after a purchase the dealer waits for it); a car already in
// place is not placed again and raises nothing.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"

class CarAssetManager;
class CarPreview;
class EnvironmentManager;
class GarageEnvironment;
class InputLock;
class MarketManager;
class PlayerCar;
class Profile;
class UiButton;

// The garage's buttons for the car shown: customization, upgrades and the dealer.
class NavigationButtons : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<SceneObject> navigationPanelRoot, customizationRoot, upgradeRoot, carDealerRoot;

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

  // Set from the template.
  Ref<NavigationButtons> navigationButtons;
  Ref<SceneObject> repairRoot;
  Ref<CarPreview> carPreview;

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
  void UpdateRepairCustomizeUpgradeButtons();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnEnable() override;

 private:
  [[nodiscard]] Routine CarShown(bool loaded);
  void EndStep();
  void ReleaseLock();

  Ref<GarageEnvironment> environment_;
  Ptr<PlayerCar> lastEnvironmentPlayerCar_;
  Ptr<InputLock> inputLock_;
};
