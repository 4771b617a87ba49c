/*
 * Reads the settings asset that ties upgrade categories and suspension tuning to the content that
 * unlocks them. Both map parsers walk the entries in order and pass the keys they share to one
 * helper. A bad value or an unknown key fails the result without stopping the walk, so the entries
 * after it are still read. A key that is absent isn't checked for and leaves its field as it was.
 */
#include "upgrades/screens/upgrade_categories_settings.h"

#include "engine/runtime/resources.h"
#include "wire/record.h"

REFLECT(UpgradeCategoriesSettings, Object, FIELD(upgradeCategories), FIELD(suspension));

namespace {

template <class E>
bool ParseEnum(const DataNode& node, E& out, ParseContext& ctx) {
  std::string name;
  if (!FieldTraits<std::string>::Parse(node, name, ctx)) return false;
  if (wire::EnumFromName(name, out)) return true;
  ctx.Error(node, "unknown value " + name);
  return false;
}

// Reads the keys both kinds share; false for a key it does not know.
bool ParseCommon(const DataEntry& entry, UpgradeCategoriesSettings::CommonCategoryData& out,
                 ParseContext& ctx, bool& ok) {
  if (entry.key == "content") {
    // The parse stands before `&& ok` so that it runs even after an earlier failure; the other way
    // round, the short circuit would leave later fields unread.
    ok = ParseEnum(entry.value, out.content, ctx) && ok;
  } else if (entry.key == "lockTickerLocalizationKey") {
    ok = FieldTraits<std::string>::Parse(entry.value, out.lockTickerLocalizationKey, ctx) && ok;
  } else {
    return false;
  }
  // True says that the key is known, not that its value parsed: a bad value shows up in `ok`
  // alone, so the caller adds no unknown key error for it.
  return true;
}

}  // namespace

bool UpgradeCategoriesSettings::CommonCategoryData::ParseData(const DataNode& node,
                                                              CommonCategoryData& out,
                                                              ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a category expected: {content, lockTickerLocalizationKey}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (!ParseCommon(entry, out, ctx, ok)) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

bool UpgradeCategoriesSettings::UpgradeCategoryData::ParseData(const DataNode& node,
                                                               UpgradeCategoryData& out,
                                                               ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a category expected: {category, content, lockTickerLocalizationKey}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    // Tested before the shared keys because the helper doesn't know it; in the suspension entry
    // the same key is an error.
    if (entry.key == "category") {
      ok = ParseEnum(entry.value, out.category, ctx) && ok;
    } else if (!ParseCommon(entry, out, ctx, ok)) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

const UpgradeCategoriesSettings::UpgradeCategoryData* UpgradeCategoriesSettings::GetUpgradeCategory(
    wire::UpgradeCategory category) const {
  // The result points into the list itself, so it holds just as long as these settings live and
  // the list isn't changed.
  for (const UpgradeCategoryData& data : upgradeCategories)
    if (data.category == category) return &data;
  return nullptr;
}

Ptr<UpgradeCategoriesSettings> UpgradeCategoriesSettings::Load() {
  return Resources::Load<UpgradeCategoriesSettings>("GameplaySettings/UpgradeCategoriesSettings");
}
