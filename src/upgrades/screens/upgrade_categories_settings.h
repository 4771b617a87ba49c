// Which unlockable content opens each upgrade category and suspension tuning, and the ticker
// that says when a locked one opens: the settings asset
// "GameplaySettings/UpgradeCategoriesSettings", one entry per category.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeCategory.h"

class UpgradeCategoriesSettings : public Object {
  REFLECTED;

 public:
  struct CommonCategoryData {
    wire::UnlockableContent content{};
    std::string lockTickerLocalizationKey;
    static bool ParseData(const DataNode& node, CommonCategoryData& out, ParseContext& ctx);
  };
  struct UpgradeCategoryData : CommonCategoryData {
    wire::UpgradeCategory category{};
    static bool ParseData(const DataNode& node, UpgradeCategoryData& out, ParseContext& ctx);
  };

  std::vector<UpgradeCategoryData> upgradeCategories;
  CommonCategoryData suspension;

  // The first entry of the category, or null when the asset has none.
  const UpgradeCategoryData* GetUpgradeCategory(wire::UpgradeCategory category) const;
  // The asset, or null when it is missing.
  static Ptr<UpgradeCategoriesSettings> Load();
};
