// The older upgrade-categories view of the garage: the podium turns the car to face the camera,
// then one card per upgrade category (and one each for gearbox and suspension tuning) stands
// beside the car, joined to the car part it upgrades. A card shows its lock, plays its unlock
// once when the category has just opened, and leads to the category's install screen or to the
// tuning screens; a locked one shows a ticker that says when it opens. The view also runs the
// first-upgrade nitro hint and starts the suspension tutorial.
//
// Nothing in the garage opens it by itself: the developer console's "Upgrade markers" loads the
// garage with it. `CarUpgradeCategoryUnitsApplier` colours the unit slots of a category panel by
// what the current car has installed. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeCategory.h"
#include "wire/wire_fwd.h"

class AbstractGarageEnvironment;
class CarUpgradesManager;
class EnvironmentManager;
class PlayerCar;
class PriceManager;
class Profile;
class PurchaseGoodPopupPlacement;
class SceneObject;
class ShopScrollManager;
class SuspensionManager;
class TickersManager;
class TuningManager;
class TutorialTintController;
class UiGraphic;
class UpgradeCategoryView;
class UpgradeItemDataModel;
class UpgradeTutorialView;

// Where a card's car part stands, whether the card is locked, and whether it plays its unlock now.
struct UpgradeCategorySetup {
  glm::vec3 carPartPos{0, 0, 0};
  bool isLocked = false;
  bool unlockAnimation = false;
};

class VMUpgradeCategories : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  static constexpr int kSlotCount = 9;
  // The cards' names in slot order: the index into the pivots and line sides.
  static const std::array<const char*, kSlotCount>& SlotNames();

  Inject<PriceManager> priceManager{this};
  Inject<TuningManager> tuningManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<EnvironmentManager> environmentManager{this};
  Inject<ShopScrollManager> shopScrollManager{this};
  Inject<CarUpgradesManager> upgradesManager{this};

  // Set from the template, as paths below the view. The cards are found by their objects'
  // names; the pivots and line sides are in slot order (a line side of 1 runs left).
  std::vector<std::string> upgradeCategories;
  std::vector<std::string> upgradesPivots;
  std::vector<int> leftLineForPivots;
  Ref<UpgradeTutorialView> tutorialView;
  Ref<TutorialTintController> tutorialTintController;

  VMUpgradeCategories();
  ~VMUpgradeCategories() override;

  const Ptr<::Profile>& Profile() const;
  Ptr<::PlayerCar> PlayerCar() const;
  AbstractGarageEnvironment* Environment() const;
  bool UpgradeTutorial() const { return upgradeTutorial_; }
  bool CategoriesInited() const { return categoriesInited_; }
  const Map<std::string, UpgradeCategorySetup>& Setups() const { return upgrCategorySetup_; }

  // The cards' commands.
  void SelectEngine();
  void SelectInduction();
  void SelectDrivetrain();
  void SelectIntake();
  void SelectTires();
  void SelectWeight();
  void SelectNitro();
  void SelectSuspension();
  void GoToTuning();
  // Opens the category without asking whether it is open.
  void SelectCategory(wire::UpgradeCategory category);

  // A card has played its unlock: during a tutorial the hint points at it, its arrow shifted by
  // (x, y) as UpgradeTutorialView::ShowHorizontalArrow counts them (the cards pass the top edge).
  void UnlockAnimationFinished(SceneObject* marker, float shiftX, float shiftY);
  // A quick install of the category's first default upgrade: `success` gets the model, the
  // price (null when free) and the category once the price can be paid.
  void PrepareBeforeInstallUpgrade(
      Callback<Ptr<UpgradeItemDataModel>, Ptr<wire::Price>, wire::UpgradeCategory> success,
      wire::UpgradeCategory category);
  void CheckIsEnough(Ptr<wire::Price> required, Callback<Ptr<wire::Price>> success);
  void OnUpgradeInstalled(wire::UpgradeCategory category);
  // Selects the card's button when a pad is connected.
  void HighlightIfGamepad(SceneObject* item);

  void OnBackPressed() override;
  void Update() override;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnShow() override;

 private:
  Routine TurnPodium();
  void Init();
  void CalculateUpgrCategorySetup();
  void InitCategories();
  void CheckTutorial();
  void CheckCategory(wire::UpgradeCategory category, wire::UnlockableContent content,
                     const char* tickerKey);
  void OpenCategory(wire::UpgradeCategory category);
  UpgradeCategoryView* FindMarker(const std::string& name) const;
  void ShowTint(SceneObject* pivot, UpgradeCategoryView& marker);

  bool inited_ = false;
  bool upgradeTutorial_ = false;
  bool categoriesInited_ = false;
  Ref<AbstractGarageEnvironment> env_;
  glm::quat cameraRotation_{1, 0, 0, 0};
  Map<std::string, UpgradeCategorySetup> upgrCategorySetup_;
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;
  HeldInputLock carLoadLock_;
  std::vector<Ref<UpgradeCategoryView>> markers_;
  std::vector<Ref<SceneObject>> pivots_;
};

// The four widgets of one unit slot of a category panel, set on the slot's object.
class UnitConfiguration : public Component {
  REFLECTED;

 public:
  Ref<UiGraphic> BorderWidget;
  Ref<UiGraphic> BackgroundWidget;
  Ref<UiGraphic> MarkInstalledWidget;
  Ref<UiGraphic> MarkNotInstalledWidget;
};

// Colours the five unit slots of a category panel once, when it is created: by the plus points
// of the installed blueprint, or on a suspension panel by the installed levels.
class CarUpgradeCategoryUnitsApplier : public Component {
  REFLECTED;

 public:
  static constexpr int kColorCount = 5;
  static const uint32_t BlueColor;
  static const uint32_t YellowColor;
  static const std::array<uint32_t, kColorCount> UnitBorderColors;
  static const std::array<uint32_t, kColorCount> UnitBackgroundColors;
  static const std::array<uint32_t, kColorCount> UnitMarkInstalledColors;

  Inject<::Settings> settings{this};
  std::string category = "ENGINE";  // the category's wire name
  bool suspension = false;
  Ref<UnitConfiguration> unit1, unit2, unit3, unit4, unit5;

  void Start() override;
  // The colour index of each slot as last applied; -1 for a slot the car cannot take.
  const std::array<int, 5>& Indices() const { return indices_; }

 private:
  void Apply(UnitConfiguration* unit, int index);
  std::array<int, 5> indices_{-1, -1, -1, -1, -1};
};
