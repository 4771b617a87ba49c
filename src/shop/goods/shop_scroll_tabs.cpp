/*
 * Builds the shop's tab bar and keeps it in step with the strip of goods in both directions.
 * Rebuild makes the tabs and hooks their toggles. A toggle switched on goes through OnTabToggled,
 * which glides the layout to the category; a scroll of the strip arrives through
 * OnCategoryPositionChanged and lights the tab. The flag enableTabToggleSnapTo_ keeps the second
 * path from setting off the first. Tile sizes are a separate lookup by span.
 */
#include "shop/goods/shop_scroll_tabs.h"

#include "engine/runtime/data_map.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Variant.h"

REFLECT(ShopScrollTab, Component, FIELD(Toggle), FIELD(TitleText), FIELD(NotificationRoot));
REFLECT(ShopScrollTabs, Component, FIELD(root), FIELD(toggleGroup), FIELD(tabPrefab),
        FIELD(layout));
REFLECT(ShopScrollTileViewInfos, Component, FIELD(defaultTileSize), FIELD(productViewInfos));

bool ShopScrollTileViewInfos::Info::ParseData(const DataNode& node, Info& out, ParseContext& ctx) {
  return ParseMap(node, "a tile size: {Span, TileSize}", ctx,
                  {MapField("Span", out.Span), MapField("TileSize", out.TileSize)});
}

void ShopScrollTabs::Rebuild(const std::map<std::string, ShopScrollCategoryInfo>& categoryInfos) {
  // A tab bar rebuilt while hidden never disabled its toggles, so they leave the group here.
  for (const auto& [name, tab] : tabs_)
    if (tab && tab->Toggle && toggleGroup) toggleGroup->Unregister(tab->Toggle.get());
  for (const auto& object : tabObjects_) Destroy(object.get());
  tabObjects_.clear();
  tabs_.clear();
  // Walking the fixed order instead of the map sets the order of the tabs: the map would give
  // CARS2 before Free, the shop puts Free first. A category outside the order gets no tab.
  for (std::string_view order : ShopScrollUtility::CategoriesOrder) {
    const std::string name(order);
    auto info = categoryInfos.find(name);
    if (info == categoryInfos.end()) continue;
    Ptr<SceneObject> object = Instantiate(*tabPrefab, root.get());
    object->SetName(object->Name() + "-" + name);
    object->SetActive(true);
    ShopScrollTab* tab = object->GetComponent<ShopScrollTab>();
    if (!tab) tab = object->AddComponent<ShopScrollTab>().get();
    if (tab->Toggle) {
      tab->Toggle->group = toggleGroup;
      if (toggleGroup) toggleGroup->Register(tab->Toggle.get());
      // The name is captured by value because the callback outlives this pass of the loop.
      tab->Toggle->changed += {this, [this, name](bool on) { OnTabToggled(name, on); }};
    }
    if (tab->TitleText) {
      // With neither a key nor a server name, the prefab's own caption stays.
      if (!info->second.NameLocalizeId.empty())
        tab->TitleText->SetText(Localize(info->second.NameLocalizeId));
      else if (info->second.LocalizedName)
        tab->TitleText->SetText(
            LocalizationExtensions::ParseServerLocalization(info->second.LocalizedName));
    }
    tabs_[name] = tab;
    tabObjects_.push_back(object);
  }
  // A tab chosen before the strip first reports its category glides the strip there too.
  enableTabToggleSnapTo_ = true;
}

ShopScrollTab* ShopScrollTabs::TryGetTab(const std::string& name) const {
  auto it = tabs_.find(name);
  return it == tabs_.end() ? nullptr : it->second.get();
}

void ShopScrollTabs::OnTabToggled(const std::string& name, bool on) {
  // A toggle going off must not move the strip; the one going on does that.
  if (!on || !enableTabToggleSnapTo_) return;
  layout->SnapToElement(name, SnapList::SnapAlignment::MinBound);
}

void ShopScrollTabs::OnCategoryPositionChanged(const std::string& name) {
  // A change callback that runs inside SetIsOn finds the flag down and returns early, so the strip
  // stays where the player scrolled it.
  enableTabToggleSnapTo_ = false;
  if (ShopScrollTab* tab = TryGetTab(name); tab && tab->Toggle) tab->Toggle->SetIsOn(true);
  enableTabToggleSnapTo_ = true;
}

glm::vec2 ShopScrollTileViewInfos::GetTileSizeBySpan(int32_t span) const {
  // With the single entry {2, [1140, 560]}, span 2 gives 1140 by 560 and span 3 falls through to
  // the default.
  for (const Info& info : productViewInfos)
    if (info.Span == span) return info.TileSize;
  return defaultTileSize;
}
