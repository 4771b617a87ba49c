// The garage screen from which every upgrade of the current car is reached: one entry per
// upgrade category, one for suspension tuning and one for gearbox tuning, beside the car's
// facts. A chosen entry closes this screen and opens the install screen of its category, the
// suspension tuning screen or gearbox tuning; a locked one shows a ticker that says when it
// opens. Back leads to the garage screen when that opened this one, else to the lobby.
//
// The garage's upgrade button opens it and calls Init(true); every other opening (the lobby's
// tile, the race result, the install screen closing) leaves the mark unset. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "upgrades/screens/upgrade_categories_settings.h"
#include "upgrades/screens/upgrade_category_views.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeCategory.h"

class CarInfoView;
class CarUpgradesManager;
class EnvironmentManager;
class GarageEnvironment;
class InputLock;
class Locks;
class SuspensionManager;
class TickersManager;
class UpgradeTutorialView;
class TuningManager;
class TutorialElement;
class TutorialElementsSelector;
class UiRect;
class UpgradeItemDataModel;
class TutorialsManager;

// What the screen asks of the player's state, with a one-entry cache of the default upgrades.
class UpgradeCategoriesController : public Object {
  REFLECTED;

 public:
  static constexpr float EnvCameraPointInteretXPosition = 2.4f;

  Inject<::Settings> settings{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<TuningManager> tuningManager{this};
  Inject<CarUpgradesManager> upgradesManager{this};

  Ptr<UpgradeCategoriesSettings> upgradeCategoriesSettings;

  UpgradeCategoriesController();
  ~UpgradeCategoriesController() override;

  // Moves the garage camera's point of interest aside, so the car stands clear of the panel.
  void Init(GarageEnvironment* environment);
  const Ptr<::Profile>& Profile() const;
  Ptr<PlayerCar> CurrentPlayerCar() const;
  bool IsSuspensionUnlocked() const;
  bool IsSuspensionLockedForCurrentCar() const;
  bool IsTuningAvailable() const;
  bool IsCategoryAvailable(wire::UnlockableContent content) const;
  // The settings' entry of the category; null when the asset lacks it.
  const UpgradeCategoriesSettings::UpgradeCategoryData* GetCategoryData(
      wire::UpgradeCategory category) const;
  // The first default upgrade of the category and its install price; nulls when every unit
  // is taken.
  std::pair<Ptr<UpgradeItemDataModel>, Ptr<wire::Price>> GetDataOfFirstAvailableLightUpgrade(
      wire::UpgradeCategory category);

 private:
  Ref<PlayerCar> lastCarForDefaultUpgrades_;
  std::optional<wire::UpgradeCategory> lastCategoryForDefaultUpgrades_;
  Ptr<List<Ptr<UpgradeItemDataModel>>> lastDefaultUpgrades_;
};

namespace CategoriesSetuper {
inline constexpr const char* SuspensionCategoryName = "SUSPENSION";
inline constexpr const char* TuningCategoryName = "Tuning";
// One set-up per entry, in the screen's order; takes each freshly unlocked content it looks up
// out of `upgradesUnlocks`, so an unlock animates once.
UpgradeCategories::UpgradeCategorySetups GetCategoriesSetups(
    const Locks& locks, List<int32_t>& upgradesUnlocks,
    const UpgradeCategoriesController& controller);
}  // namespace CategoriesSetuper

// Where the categories screen's back leads: to the garage screen that opened it (the one below
// it, or a new one once this has closed), or else to the lobby scene.
class BackButtonBehaviour {
 public:
  BackButtonBehaviour() = default;
  // `closeScreenAction` closes the screen and then runs what it is given;
  // `baseBackPressedAction` is the screen's own back handling.
  BackButtonBehaviour(Callback<Callback<>> closeScreenAction, Callback<> baseBackPressedAction)
      : closeScreenAction_(std::move(closeScreenAction)),
        baseBackPressedAction_(std::move(baseBackPressedAction)) {}

  // Set by the opener; cleared once back has led to the garage.
  bool IsLastScreenGarage = false;

  void OnBackPressed(UIManager& uiManager);

 private:
  Callback<Callback<>> closeScreenAction_;
  Callback<> baseBackPressedAction_;
};

class UpgradeCategoriesScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr int32_t NitroTutorialStageIfNitroNotInstalled = 6;

  Inject<TickersManager> tickersManager{this};
  Inject<TuningManager> tuningManager{this};
  Inject<::TutorialsManager> tutorialsManager{this};
  Inject<EnvironmentManager> environmentManager{this};
  Inject<SuspensionManager> suspensionManager{this};

  Ref<CarInfoView> carInfoView;
  Ref<SceneObject> classBadge;  // may be unset
  Ref<UpgradeCategoriesView> categoriesView;
  Ref<SceneObject> tutorialBlockPanel;  // may be unset
  // Frames the suspension entry while the older suspension tutorial waits for its press.
  Ref<TutorialElementsSelector> tutorialElementsSelector;
  Ref<SceneObject> suspensionButton;  // carries the TutorialButton the selector frames
  // The hint of a freshly unlocked entry during a tutorial; may be unset.
  Ref<UpgradeTutorialView> tutorialView;

  UpgradeCategoriesScreen();
  ~UpgradeCategoriesScreen() override;

  // Whether the garage screen opened this one: back then returns there.
  void Init(bool isLastScreenGarage);
  // Loads the garage scene with this screen as its first screen: the way in from the lobby's
  // tile, the race result and the race hints.
  static void LoadInGarage();
  // Opens it over the garage screen, whose upgrade button this is.
  static UpgradeCategoriesScreen* OpenFromGarage();
  bool IsLastScreenGarage() const { return backButtonBehaviour_.IsLastScreenGarage; }
  UiRect* NitroCategory() const;
  UpgradeCategoriesController* Controller() const { return controller_.get(); }

  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnEnable() override;

 private:
  void UpdateView();
  void ShowCurrentCar();
  void OnCategorySelected(wire::UpgradeCategory category);
  void OnSuspensionSelected();
  void OnTuningSelected();
  void StartTutorials();
  // Holds the input and frames the suspension entry alone until the player presses it.
  void StartSuspensionTutorial();
  void OnSuspensionTutorialPressed(TutorialElement* element);
  // Points the hint at the entry that has just been unlocked, or at the nitro entry while the
  // nitro tutorial waits; hides it otherwise.
  void ShowUnlockHint(const UpgradeCategories::UpgradeCategorySetups& setups);
  bool NitroTutorialRunsHere() const;
  SceneObject* EntryOf(const std::string& key) const;
  // Closes this screen, then runs `then`.
  void CloseThen(Callback<> then);
  // Keeps the entry the keys are on for the screen that opens when the player comes back.
  void RememberKeysEntry();

  Ptr<UpgradeCategoriesController> controller_;
  BackButtonBehaviour backButtonBehaviour_;
  bool started_ = false;
  // The entry that was freshly unlocked when the screen was set up: the set-ups mark it once.
  std::string unlockHintKey_;
  // Held from the suspension tutorial's frame to the player's press of the framed entry.
  HeldInputLock tutorialLock_;
};
