// The entries of the upgrade categories screen: one per upgrade category with a marker per
// unit (ticked in the installed blueprint's colour), a counter of stored blueprints that would
// raise the car's rank and a lock; one for suspension tuning with its four parts; one for
// gearbox tuning. A press on an entry runs its action, locked or not: the screen decides what
// a locked entry does. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "wire/UpgradeCategory.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class Profile;
class Settings;
class SpriteManager;
class SuspensionManager;
class UiPicture;
class UiPlate;
class UiRect;
class UiText;
class UpgradeCategoriesController;

namespace UpgradeCategories {
// Whether an entry may be opened, and whether it opens now for the first time.
struct UpgradeCategorySetup {
  bool IsAvailable = false;
  bool NeedPlayUnlockAnimation = false;
};
using UpgradeCategorySetups = Map<std::string, UpgradeCategorySetup>;
}  // namespace UpgradeCategories

// One unit marker of an entry: the marker and its tick.
struct CategoryNode {
  Ref<SceneObject> nodeRoot;
  Ref<UiPicture> tickIcon;  // null when the marker has no tick
};

// The unit markers and the new-blueprints counter of an entry. A marker is an object with a
// child "Tick"; an installed marker takes the fill of its colour from `tickFills` (indexed by
// plus points, or by suspension level), an empty one `emptyFill`.
class CategoryNodes : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> newBlueprintsRoot;
  Ref<UiText> newBlueprints;
  std::vector<std::string> nodes;  // paths below this object, one per unit
  std::vector<std::string> tickFills;
  std::string emptyFill = "ink@0.7";

  void SetNewBlueprintsCount(int32_t count);
  // Marks node `index` installed in colour `fillIndex`, or empty without one.
  void SetNode(size_t index, bool shown, std::optional<size_t> fillIndex);
  size_t NodeCount() const { return nodes.size(); }

 private:
  CategoryNode Node(size_t index) const;
};

// The markers of an upgrade category: one for each unit the current car's model can take,
// ticked in the colour of the installed upgrade's plus points; the counter of stored
// blueprints that would raise the car's rank in the category.
class UpgradeCategoryNodes : public CategoryNodes {
  REFLECTED;

 public:
  void Init(const ::Profile& profile, wire::UpgradeCategory category);
};

// The markers of suspension tuning: one for each of its four parts, ticked in the colour of
// the installed upgrade's level; the counter of the suspension upgrades the car can take.
class SuspensionCategoryNodes : public CategoryNodes {
  REFLECTED;

 public:
  void Init(const PlayerCar& car, int32_t upgradeCount);
};

// The quick install of a category's first free unit: its price in cash and the kit it takes.
class LightUpgradeView : public Component {
  REFLECTED;

 public:
  Inject<SpriteManager> spriteManager{this};
  Ref<UiText> priceLabel;
  Ref<UiPicture> kitIcon;

  // The price's cash, and the icon of its first kit (hidden without one); null hides the icon.
  void Show(const Ptr<wire::Price>& price);
};

class CommonCategoryView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> lockStateRoot;
  Ref<SceneObject> advancedUpgradeRoot;  // may be unset

  void Init(Callback<> actionByClick, bool available, bool light);
  bool Available() const { return available_; }
  // The entry's press (its button's on_click).
  void OnClick();

 protected:
  Callback<> actionByClick_;
  bool available_ = false;
};

class SuspensionCategoryView : public CommonCategoryView {
  REFLECTED;

 public:
  Inject<SuspensionManager> suspensionManager{this};
  Ref<SuspensionCategoryNodes> nodes;  // may be unset

  void Init(const PlayerCar& car, Callback<> click, bool available);
};

namespace UpgradeCategories {

class UpgradeCategoryView : public CommonCategoryView {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  std::string categoryType = "ENGINE";  // the category's wire name
  Ref<UpgradeCategoryNodes> nodes;      // may be unset
  // The quick-install price of the category's first free unit, shown only for a light entry.
  Ref<SceneObject> lightUpgradeRoot;       // may be unset
  Ref<LightUpgradeView> lightUpgradeView;  // may be unset

  wire::UpgradeCategory CategoryType() const;
  // The entry of the profile's current car.
  void Init(const ::Profile& profile, Callback<> click, const Ptr<wire::Price>& price,
            bool available, bool light);
};

}  // namespace UpgradeCategories

// The entries of the screen: one layout of category entries for combustion cars and one for
// electric ones, the suspension and the tuning entry.
class UpgradeCategoriesView : public Component {
  REFLECTED;

 public:
  // Paths below this object of the entries of each layout.
  std::vector<std::string> commonUpgradeCategories;
  std::vector<std::string> electricUpgradeCategories;
  Ref<UiRect> nitroCategory;
  Ref<SuspensionCategoryView> suspension;
  Ref<CommonCategoryView> tuning;

  Event<wire::UpgradeCategory> CategorySelected;
  Event<> SuspensionSelected, TuningSelected;

  void Init(UpgradeCategoriesController& controller,
            const UpgradeCategories::UpgradeCategorySetups& setups);
  // The entry of the category in the layout shown; null when it has none.
  UpgradeCategories::UpgradeCategoryView* ViewOf(wire::UpgradeCategory category) const;

 private:
  std::vector<UpgradeCategories::UpgradeCategoryView*> Views(
      const std::vector<std::string>& paths) const;
  bool electricShown_ = false;
};
