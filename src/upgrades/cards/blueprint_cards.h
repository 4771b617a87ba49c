// Blueprint cards and the block that lists what a blueprint changes on a car, one attribute a
// row. The big card is the selected item of storage, sale and reward screens; the small one a
// list element in a simple look (unit name and rank change), an advanced look (the rows) or,
// for a blueprint without a unit, a random look.
//
//   auto* card = AbstractItemSubcontroller::Create<ItemBigBlueprintSubcontroller>(slot);
//   card->Init(*blueprint, /*usePlayerCar=*/true);
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "upgrades/cards/item_cards.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

class PlayerCar;
class UpgradeItemDataModel;
namespace Upgrade {
class Parameter;
}

// One row of the parameters block. In data a row is named by its path below the block; its
// parts are the children "Name", "Absolute/Value", "Relative/Value", "Relative/Arrow" and
// "Relative/Equal" (the two groups are the parents of their value labels).
struct BlueprintParameterConfig {
  Ref<UiText> NameLabel, ValueAbsoluteLabel, ValueRelativeLabel;
  Ref<UiPicture> ArrowSprite, EqualSprite;
};

class BlueprintParametersSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<ToolkitLayout> layout;
  std::vector<std::string> parameterPaths;  // in data `parameters`, in display order

  // The blueprint's effects on the catalogue car, or on a player car with what it has
  // installed; `absolute` shows values instead of changes.
  void Init(const Cars::Car& car, wire::UpgradeCategory category, wire::UpgradeUnit unit,
            int16_t schema, bool absolute);
  void Init(const PlayerCar& car, wire::UpgradeCategory category, wire::UpgradeUnit unit,
            int16_t schema, bool absolute);
  // Fills the rows from a list of effects (what both Inits do after asking the model).
  void Fill(const List<Ptr<Upgrade::Parameter>>& effects, bool absolute);

  const std::vector<BlueprintParameterConfig>& parameters();
  void OnEnable() override;

 private:
  void FillRows(const List<Ptr<Upgrade::Parameter>>& effects, bool absolute);
  void FitRows();
  void FitPlate();
  Routine FillAndFit(Ptr<List<Ptr<Upgrade::Parameter>>> effects, bool absolute);
  bool resolved_ = false;
  std::vector<BlueprintParameterConfig> rows_;
  std::vector<Ref<SceneObject>> row_objects_;
  std::optional<glm::vec4> plate_inset_;  // the plate's inset as the template gives it
};

class ItemBigBlueprintSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiPicture> iconSprite;
  Ref<BlueprintParametersSubcontroller> parametersSubcontroller;
  Ref<SceneObject> installPriceGO, installPriceConsumableGO;
  Ref<UiPicture> installPriceConsumableIconSprite;
  Ref<UiText> installPriceConsumableCountLabel, installPriceFundsLabel;
  Ref<SceneObject> installFreeGO;

  bool AbsoluteValues() const { return absolute_values_; }
  void SetAbsoluteValues(bool value) { absolute_values_ = value; }

  void Init(int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema,
            int32_t plusPoints, std::optional<wire::UpgradeBrand> brand, bool owned, bool saleLock,
            bool upgradeLock, bool rerollLock, bool usePlayerCar, int64_t playerCarId);
  void Init(const wire::MarketItem& item, bool saleLock);
  void Init(const wire::InventoryItem& item, bool saleLock);
  void Init(int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit,
            const wire::PlayerCarUpgrade& installed);
  void Init(const wire::UpgradeBlueprint& blueprint, bool usePlayerCar);
  void Init(const wire::UpgradeBlueprint& blueprint, int64_t playerCarId);

 private:
  void ShowInstallPrice(const Cars::Car& car, wire::UpgradeCategory category,
                        wire::UpgradeUnit unit, int32_t plusPoints, bool owned);
  bool absolute_values_ = true;
};

class ItemSmallBlueprintSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<SceneObject> simpleViewGO;
  Ref<UiGraphic> simpleCategoryBackgroundWidget;
  Ref<UiText> simpleCategoryNameLabel;
  Ref<UiPicture> simpleIconNormalSprite, simpleIconCleanSprite;
  Ref<UiText> simpleCarRankAffectLabel;
  Ref<SceneObject> simpleCarRankAffectArrowUp, simpleCarRankAffectArrowDown;
  std::vector<std::string> simpleCleanViewGOPaths;  // in data `simpleCleanViewGOs`
  Ref<SceneObject> advancedViewGO;
  Ref<UiPicture> advancedIconSprite;
  Ref<BlueprintParametersSubcontroller> parametersSubcontroller;
  std::vector<std::string> advancedCleanViewGOPaths;  // in data `advancedCleanViewGOs`
  Ref<SceneObject> randomViewGO;
  Ref<UiGraphic> randomCategoryBackgroundWidget;
  Ref<UiText> randomCategoryNameLabel;

  bool AbsoluteValues() const { return absolute_values_; }
  void SetAbsoluteValues(bool value) { absolute_values_ = value; }

  void Init(int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema,
            int32_t plusPoints, std::optional<wire::UpgradeBrand> brand, bool saleLock,
            bool upgradeLock, bool rerollLock, bool noAdvancedView);
  void Init(const wire::UpgradeBlueprint& blueprint, bool saleLock, bool upgradeLock,
            bool rerollLock, bool noAdvancedView);
  void Init(const wire::InventoryItem& item, bool saleLock);
  void Init(int32_t carId, wire::UpgradeCategory category, wire::UpgradeUnit unit,
            const wire::PlayerCarUpgrade& installed, bool saleLock, bool upgradeLock,
            bool rerollLock);
  void Init(const UpgradeItemDataModel& model);
  void SwitchCleanView(bool clean, bool noAdvancedView);

  // The grey of a random blueprint without a category.
  static constexpr UiColor kRandomGrey{0x555555FF};

 private:
  void ShowRandom(std::optional<wire::UpgradeCategory> category, int32_t plusPoints);
  static bool UseSimpleLook(bool noAdvancedView);
  void ResolveCleanViews();
  bool clean_resolved_ = false;
  std::vector<Ref<SceneObject>> simple_clean_, advanced_clean_;
  bool absolute_values_ = true;
};
