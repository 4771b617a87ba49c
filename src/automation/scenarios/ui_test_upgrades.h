// Scenarios of the current car's upgrades: the categories the lobby's upgrades tile opens, a
// category's install screen, installing with enough and with too little money, the prices the
// rows show, removing one or every upgrade of a category, and gearbox tuning. They run through the
// real screens in the garage scene on the offline player; the test drive races on its track.
#pragma once

#include <initializer_list>
#include <string>

#include "automation/ui_test_generic_functions.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class UIDraggableElement;

class UITestUpgrades : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* UpgradesButtonInstall =
      "View-UpgradesScreen/Info/Buttons/Button-Install";

  // The offline world with made-up tuning test runs where the car has none of its own.
  Routine Init();

  Routine OpenUpgradesAndInstallUpgrades();
  Routine OpenNotEnoughConsumablesPopupWhenInstallingUpgrade();
  Routine Upgrades();
  Routine UpgradesInstallEnoughMoney();
  Routine UpgradesInstallNotEnoughMoney();
  Routine CheckUpgradeTileCounterMark();
  Routine CheckGarageUpgradesShortcut();
  Routine RemoveUpgrade();
  Routine RemoveAllUpgrades();
  // Each of the five engine slots takes its standard part from the row, one after another.
  Routine EveryEngineSlotTakesItsStandardPart();
  // The market's nitrous bottle on a car without nitro of its own: its card states the kit's
  // shot, and installed, the car carries that shot.
  Routine MarketBottleOnACarWithoutNitro();
  // Gearbox tuning (ui_test_upgrades_tuning.cpp).
  Routine TuningLocked();
  Routine TuningBasicUnlocked();
  Routine TuningAdvancedUnlocked();
  Routine TuningUnlocked();
  Routine TuningNoTutorForPreviousVersions();
  Routine TuningNavigation();
  Routine TuningPanel();
  Routine TuningStats();
  Routine TuningPresets();
  Routine TuningTestdrive();

 protected:
  // The lobby's garage page, then its upgrades tile, to the categories screen.
  Routine OpenUpgradesScreen();
  Routine OpenUpgradesWithWhiteBlueprints(int32_t money);
  Routine OpenCategory(std::string name);
  // Back from an install screen to the categories, and from there to the lobby.
  Routine BackToLobby();
  // The current car's catalogue car gets the offline upgrade schema, its units unpriced.
  void NewUpgradeSchema();
  // The price becomes the white-blueprint install price of the first weight units; its id.
  int32_t PriceWeightUnits(const Ptr<wire::Price>& price, int units);
  // Every unit of the current car's catalogue car costs 20 funds for a white blueprint.
  void SetPrices();
  void SetAttributes(wire::UpgradeAssembly& assembly, wire::UpgradeCategory category);
  // The install screen offers only what the player has: a white blueprint of each of the first
  // four units of the categories that the current car's model has, put into storage.
  void StoreWhiteBlueprints(std::initializer_list<wire::UpgradeCategory> categories);
  void StoreWhiteBlueprintsOfEveryCategory();
  static std::string Row(int index);
  Routine PressRow(int index);
  // The index of the row that installs the unit's stage.
  static int RowOfUnit(wire::UpgradeUnit unit);
  // The categories' tuning entry; the unlock popup's action; every stock gear's slider.
  Routine OpenTuning();
  Routine ThroughTuningPopup();
  Routine EveryGearSlider();
  Routine EnterTuningValue(std::string text);
  // In a drag race scene that is loading or loaded: the race on perfect shifts to its finish.
  Routine RunTestRace();

  // Seeding that no scenario runs yet: a blue blueprint and an improver of the given type for
  // every unit of every category of the car's model (66 stored items), and one such blueprint.
  static Ptr<List<Ptr<wire::InventoryItem>>> CreateInventoryItems(
      const PlayerCar& playerCar, wire::UpgradeBlueprintImproverType upgradeBlueprintImproverType);
  static Ptr<wire::UpgradeBlueprint> CreateBlueprint(const PlayerCar& playerCar,
                                                     wire::UpgradeCategory upgradeCategory,
                                                     wire::UpgradeUnit upgradeUnit);
  // Drags a gear's slider of the tuning screen by multiplier x 9000 points, all in one frame.
  static void SetGearSlider(int gearNum, int multiplier);
  static void MoveGearPicker(UIDraggableElement& uIDraggableElement, int multiplier);
  // One test race from the test-drive page, back to the tuning screen's stats.
  Routine TestRaceBackToStats(std::string distanceButton);

 private:
  Ref<SceneObject> removeAllButton;
};
