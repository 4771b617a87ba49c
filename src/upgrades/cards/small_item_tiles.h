// The small inventory tiles of a blueprint, a blueprint wild card and a blueprint improver, as
// the storage, the offers, the prize lists and the reward views show them, and the big cards of
// a wild card and an improver, which add a description (and the improver's brand logo). Each is
// spawned through InventoryItemTile (SpawnSmall, or Spawn of the class) and filled once by Init.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/UpgradeBlueprintImproverType.h"

class CarAssetManager;
class MechanicInventory;
class Planimator;
class SpriteManager;
class UiGraphic;
class UiPicture;
class UiRect;
class UiToggle;

class BlueprintSmall : public InventoryItemTile {
  REFLECTED;

 public:
  // What the blueprint changes: the car-rank figure and the parameters.
  struct UpgradeData {
    int32_t CprDiff = 0;
    Ptr<Upgrade::Parameters> Params;
  };

  Inject<::SpriteManager> spriteManager{this};

  Ref<Planimator> animator;  // optional: "AdvancedMode" or "SimpleMode"
  Ref<UiToggle> toggle;      // optional
  Ref<UiPicture> mainIcon;
  Ref<UiGraphic> background, headerBack;
  Ref<UiText> categoryName, unitName, cprText;
  Ref<SceneObject> cprUp, cprDown;
  Ref<SceneObject> paramPool;     // the parameter rows
  Ref<SceneObject> paramBacking;  // optional: drawn behind the rows, shown and hidden with them
  Ref<SceneObject> redrawIcon, upgradeIcon, selectionRoot;

  UiToggle* Toggle() const { return toggle.get(); }
  UiRect* Rect() const;

  // Fills everything, the parameters included; the tile is then not chosen.
  void Init(const Ptr<wire::InventoryItem>& item) override;
  // Everything but the parameters, which cost a run of the performance model: a long list
  // shows its tiles first and works the parameters out a few at a time.
  void Init_NoAffection(const Ptr<wire::InventoryItem>& item);
  // Against the current car when the blueprint is for its model (zero changes left out), else
  // against the blueprint's catalogue car.
  UpgradeData CalculateAndShowAffections();
  void ShowCprAndAffections(const UpgradeData& data);
  // The parameters are shown in the advanced view only.
  void UpdateViewMode();
  // The mark of the tile chosen in a list.
  void ShowSelected(bool selected);
  // Marks the blueprint when the player owns cards that upgrade or redraw it.
  void ShowModificationMarkers(const MechanicInventory& inventory);

 protected:
  void Awake() override;

 private:
  std::vector<BlueprintParameterView> paramsCache_;
};

class WildCardSmall : public InventoryItemTile {
  REFLECTED;

 public:
  Ref<UiText> title;
  Ref<UiGraphic> background;
  std::vector<std::string> stars;  // paths below the tile, first star first

  void Init(const Ptr<wire::InventoryItem>& item) override;
};

class WildCardBig : public WildCardSmall {
  REFLECTED;

 public:
  Ref<UiText> description;

  void Init(const Ptr<wire::InventoryItem>& item) override;
};

class ImproverSmall : public InventoryItemTile {
  REFLECTED;

 public:
  Inject<::SpriteManager> spriteManager{this};

  Ref<UiPicture> icon;
  Ref<UiText> cardType;
  Ref<SceneObject> universalHeader;
  Ref<SceneObject> classImg;  // a class badge
  Ref<UiText> brandTxt, modelTxt;
  Ref<SceneObject> selectionRoot;  // optional

  void Init(const Ptr<wire::InventoryItem>& item) override;
  virtual void SetUpUniversalCardInfo(wire::UpgradeBlueprintImproverType type);
  // The car must be in the catalogue; an unknown one shows no car.
  virtual void SetUpPersonalCardInfo(int32_t carId, wire::UpgradeBlueprintImproverType type);
  virtual void DisableCarInfo();
  // For lists in which the tile cannot be chosen.
  void DisableSelection();
};

class ImproverBig : public ImproverSmall {
  REFLECTED;

 public:
  Inject<::CarAssetManager> carAssetManager{this};
  Ref<UiText> description;
  Ref<UiPicture> brandImg;

  void SetUpUniversalCardInfo(wire::UpgradeBlueprintImproverType type) override;
  void SetUpPersonalCardInfo(int32_t carId, wire::UpgradeBlueprintImproverType type) override;
  void DisableCarInfo() override;
};
