#pragma once
// The shop's tab bar, one tab per category in the shop's fixed order, and the tile sizes by
// how many slots a tile spans. Both are components of the shop screen.

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class ShopScrollLayout;
class UiText;
class UiToggle;
class UiToggleGroup;

// What the shop's layout knows of a category: a localization key, or the server's name.
struct ShopScrollCategoryInfo {
  std::string NameLocalizeId;
  Ptr<wire::Variant> LocalizedName;
};

class ShopScrollTab : public Component {
  REFLECTED;

 public:
  Ref<UiToggle> Toggle;
  Ref<UiText> TitleText;
  // The badge; the shop screen switches it.
  Ref<SceneObject> NotificationRoot;
};

class ShopScrollTabs : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> root;
  Ref<UiToggleGroup> toggleGroup;
  Ref<SceneObject> tabPrefab;
  Ref<ShopScrollLayout> layout;  // the strip a tab glides to its category

  // Destroys the tabs and makes one for each category of the shop's order that the layout
  // has, captioned by its key or else by its server name.
  void Rebuild(const std::map<std::string, ShopScrollCategoryInfo>& categoryInfos);
  ShopScrollTab* TryGetTab(const std::string& name) const;
  const std::map<std::string, Ref<ShopScrollTab>>& Tabs() const { return tabs_; }
  // The list scrolled to another category: its tab lights up without snapping the list back.
  void OnCategoryPositionChanged(const std::string& name);
  bool EnableTabToggleSnapTo() const { return enableTabToggleSnapTo_; }

 private:
  void OnTabToggled(const std::string& name, bool on);

  std::map<std::string, Ref<ShopScrollTab>> tabs_;
  std::vector<Ptr<SceneObject>> tabObjects_;
  bool enableTabToggleSnapTo_ = false;
};

class ShopScrollTileViewInfos : public Component {
  REFLECTED;

 public:
  // In data: {Span: 2, TileSize: [1140, 560]}.
  struct Info {
    int32_t Span = 1;
    glm::vec2 TileSize{560, 560};
    static bool ParseData(const DataNode& node, Info& out, ParseContext& ctx);
  };
  glm::vec2 defaultTileSize{560, 560};
  std::vector<Info> productViewInfos;

  // The size of the first entry of that span, else the default.
  glm::vec2 GetTileSizeBySpan(int32_t span) const;
};
