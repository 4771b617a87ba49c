// The mechanic's large blueprint card: the car it is for, the blueprint's colour (background
// and stars), its category (header colour, title, maker) and unit (name and picture), the
// attribute changes it brings with the car-rank figure, and its install price. The create page
// fills it a step at a time while the player chooses; the other states fill it whole.
//
//   BlueprintBig* card = BlueprintBig::Spawn(slot);   // from "inventory/Element-BlueprintBig"
//   card->SetToUnknownState(*stockCar);
//   card->SelectBpType(2);
//
// Every reference may be left out by the template. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class Planimator;
class Settings;
class SpriteManager;
class CarAssetManager;
class UpgradeItemDataModel;
class UiGraphic;
class UiPicture;
class UiText;
class UiFormatManager;

class BlueprintBig : public InventoryItemTile {
  REFLECTED;

 public:
  static constexpr const char* kTemplate = "inventory/Element-BlueprintBig";

  Inject<::SpriteManager> spriteManager{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<UiFormatManager> formatManager{this};

  Ref<Planimator> animator;
  Ref<UiGraphic> backgroundColor, headerColor;
  Ref<UiText> brandTxt, modelTxt, categoryName, unitName;
  Ref<UiPicture> brandImg;     // the logo of the car's brand
  Ref<SceneObject> classImg;   // a class badge
  Ref<SceneObject> starsRoot;  // three stars as children
  Ref<UiPicture> unitImg, manufacturerImg;
  Ref<SceneObject> paramTemplate, paramRoot, cprRoot, priceRoot;
  Ref<UiPicture> consumableIcon;
  Ref<UiText> consumableCount, cashText;

  // Raised when the colour, category or unit shown changes.
  Event<> OnStatsChanged;

  // A new card under `parent`, or null when the template is missing.
  static BlueprintBig* Spawn(SceneObject* parent);

  // The tile of an inventory item: the base's, then the item's blueprint.
  void Init(const Ptr<wire::InventoryItem>& item) override;
  void Init(const wire::InventoryItem& item);
  void Init(const wire::UpgradeBlueprint& blueprint);
  // An entry of the upgrade screen: its car, the colour of the upgrade installed, its category,
  // unit and changes, and no price.
  void Init(const UpgradeItemDataModel& model);

  void SelectCarData(const Cars::Car& car);
  void SelectBpType(int32_t plusPoints);
  void SelectBpType(const wire::UpgradeBlueprint& blueprint);
  void SelectCategory(wire::UpgradeCategory category);
  void SelectCategory(const wire::UpgradeBlueprint& blueprint);
  void SelectUnit(wire::UpgradeCategory category, wire::UpgradeUnit unit);
  void SelectUnit(const wire::UpgradeBlueprint& blueprint);
  void ShowAffectionsAndCpr(const wire::UpgradeBlueprint& blueprint);
  void ShowAffectionsAndCpr(const Upgrade::Parameters& parameters, int32_t carRankDiff);
  void SetToUnknownState(const Cars::Car& car);
  void ClearUnit();
  void UpdatePrice(const wire::UpgradeBlueprint& blueprint, const Cars::Car& car);

  void Anim_Normal(Callback<> done);
  void Anim_CreateNew(Callback<> done);
  void Anim_Upgrade(Callback<> done);

  const Ptr<Cars::Car>& Car() const { return car_; }

  void Awake() override;

 private:
  void Play(const char* state, Callback<> done);
  void ClearRows();
  Ptr<Cars::Car> car_;
};
