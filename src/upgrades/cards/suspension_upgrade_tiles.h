// Suspension upgrade tiles: the level's ground and stars, the category's picture and name, and
// how far the upgrade opens the category's range against what the current car has installed.
// The small tile is also the selectable tile of the suspension upgrade popup, with an upgrade
// button shown while it is chosen and an install price.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "upgrades/cards/inventory_item_tile.h"

class CarAssetManager;
class Planimator;
class UiButton;
class UiGraphic;
class UiPicture;
class UiToggle;

class SuspensionUpgradeTile : public InventoryItemTile {
  REFLECTED;

 public:
  Ref<UiGraphic> background;
  Ref<UiPicture> icon;
  Ref<UiText> unitName, upgradeValueTxt;
  Ref<SceneObject> arrowUp, arrowDown;  // optional: a tile without arrows shows no value
  std::vector<std::string> stars;       // paths below the tile, first star first
  Ref<SceneObject> paramPool;

  void Init(const Ptr<wire::InventoryItem>& item) override;
  void SetUpgradeValues(const wire::SuspensionTuningUpgrade& upgrade);
  void SetParameters(const wire::SuspensionTuningUpgrade& upgrade);
  void SetStars(const wire::SuspensionTuningUpgrade& upgrade);

  // The configuration's share of the full range for a level, in whole percent.
  int32_t LevelPercent(const wire::SuspensionTuningUpgrade& upgrade) const;
  // What the current car has installed of the upgrade's type; 0 for an upgrade of another car.
  int32_t InstalledPercent(const wire::SuspensionTuningUpgrade& upgrade) const;
  bool IsForCurrentCar(const wire::SuspensionTuningUpgrade& upgrade) const;

 protected:
  std::vector<BlueprintParameterView> parameters_;
};

// The big form adds the car the upgrade fits: its brand's logo and name, its model and class.
class SuspensionUpgradeTileBig : public SuspensionUpgradeTile {
  REFLECTED;

 public:
  Inject<::CarAssetManager> carAssetManager{this};
  Ref<UiPicture> brandImage;
  Ref<UiText> brandName, modelName;
  Ref<SceneObject> classImage;  // a class badge

  // A car missing from the catalogue leaves the car fields as the template has them.
  void Init(const Ptr<wire::InventoryItem>& item) override;
};

class SuspensionUpgradeTileSmall : public SuspensionUpgradeTile {
  REFLECTED;

 public:
  Ref<Planimator> planimator;   // optional: "AdvancedMode" or "SimpleMode"
  Ref<UiButton> upgradeButton;  // optional
  Ref<UiText> upgradePrice;
  Ref<UiToggle> toggle;

  UiToggle* Toggle() const { return toggle.get(); }
  void Init(const Ptr<wire::InventoryItem>& item) override;
  // A tile that only shows the item: it cannot be chosen and gamepad navigation skips it.
  static SuspensionUpgradeTileSmall* SpawnViewOnly(const Ptr<wire::InventoryItem>& item,
                                                   SceneObject* parent);
  // The button calls `onClick`, and shows only while the tile's toggle is on.
  void EnableUpgradeButton(Callback<> onClick);
  // The upgrade button's press (its on_click): the action given when it was enabled.
  void OnUpgradePressed();
  void SelectUpgradeButton();
  // A price below zero reads "Not for sale" and dims the upgrade button, whose press then does
  // nothing; a possible price (or none shown) makes it pressable again.
  void SetInstallPrice(const Ptr<wire::Price>& price);
  void HidePrice();

 private:
  void OnToggle(bool on);
  Callback<> onUpgrade_;
  bool buttonEnabled_ = false;
  bool notForSale_ = false;
};
