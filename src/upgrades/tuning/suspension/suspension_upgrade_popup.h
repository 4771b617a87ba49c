// The suspension upgrade popup over the suspension tuning screen: the upgrades of one category
// that wait in the inventory for the current car, each with its install price; choosing one
// shows its upgrade button, which checks the funds and installs it through the car-upgrade
// service. The market button looks for more of the category on the market and opens the
// inventory when there are some. The screen creates the popup and destroys it on the way back
// to its panel. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/held_input_lock.h"
#include "wire/SuspensionTuningType.h"
#include "wire/wire_fwd.h"

class CarUpgradesManager;
class DataScienceAnalytics;
class InputLock;
class MarketManager;
class PriceManager;
class Settings;
class SuspensionManager;
class SuspensionUpgradeTileSmall;
class SystemTools;
class TickersManager;
class UIManager;
class UiButton;
class UiText;
class UiToggleGroup;

class SuspensionUpgradePopup : public Component {
  REFLECTED;

 public:
  static constexpr const char* Path = "upgrades/tuning/Element-Suspension-Popup";

  Inject<::Settings> settings{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<CarUpgradesManager> carUpgradesManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<MarketManager> inventoryManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  std::vector<std::string> categoryImages;  // paths below the popup, tinted with the colour
  std::vector<std::string> stars;           // paths below the popup, first star first
  Ref<UiText> categoryName;
  Ref<SceneObject> tilesRoot;
  Ref<UiToggleGroup> toggleGroup;
  Ref<UiButton> marketBtn;

  // Raised after a successful install with the upgrade's category.
  Event<wire::SuspensionTuningType> OnUpgradeInstalled;

  void Init(wire::SuspensionTuningType type, UiColor color);
  wire::SuspensionTuningType PopupType() const { return type_; }
  const std::vector<Ref<SuspensionUpgradeTileSmall>>& Tiles() const { return spawnedTiles_; }
  SuspensionUpgradeTileSmall* SelectedTile() const { return selectedTile_.get(); }
  // The gifted tutorial upgrade's tile, else the first tile; null without tiles.
  SuspensionUpgradeTileSmall* TutorialTile() const;

  void OnToggleSelected(bool on, SuspensionUpgradeTileSmall* tile);
  void OnUpgradeSelected();
  void OnMarketButton();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Spawn();
  void Respawn();
  Ptr<wire::Price> PriceOf(const wire::InventoryItem& item) const;
  void Install(Ptr<wire::InventoryItem> item, Ptr<wire::Price> price);
  void ReleaseLock();

  wire::SuspensionTuningType type_ = wire::SuspensionTuningType::LOCK_KIT;
  std::vector<Ref<SuspensionUpgradeTileSmall>> spawnedTiles_;
  Ref<SuspensionUpgradeTileSmall> selectedTile_, tutorialTile_;
  HeldInputLock lock_;
};
