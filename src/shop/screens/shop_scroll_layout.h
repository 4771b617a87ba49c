// The shop's strip: one horizontal snap list of categories, each a separator with its title
// followed by one tile per offering. A screen gathers its offerings into descriptors, one list
// per category; the layout builds them in the shop's fixed category order (a category outside
// that order, or with no descriptor, is not shown), records where each category begins and
// reports the category under its reading line as the player scrolls.
//
//   layout->Init(std::move(infos));   // after Clear(), and a frame later:
//   layout->Build();  layout->Align();
//
// Lives as long as its screen. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_controls.h"  // SnapList::Scroll() reads its scroll rectangle
#include "shop/goods/shop_scroll_element.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "ui/canvas/snap_list.h"
#include "wire/Variant.h"

class ScreenController;
class UiRect;
class UiText;

// What a shop screen offers its tiles: rebuild the strip on its next frame (the offering set
// changed), refresh every tile (only their state changed), and a purchase from a tile went
// through.
class IShopScrollController {
 public:
  virtual ~IShopScrollController() = default;
  virtual void RequestRebuild() = 0;
  virtual void RequestRefresh() = 0;
  virtual void PurchaseSuccess() = 0;
};

// The descriptors of each category in tile order, and each category's title. Every name in
// Products is a key of Categories too.
struct ShopScrollProductInfos {
  std::map<std::string, std::vector<Ptr<ShopScrollProductInfo>>> Products;
  std::map<std::string, ShopScrollCategoryInfo> Categories;

  void Add(const std::string& category, Ptr<ShopScrollProductInfo> product) {
    Products[category].push_back(std::move(product));
  }
};

// A category's separator: its title, by key or by the server's name.
class ShopScrollElementCategory : public ShopScrollElement {
  REFLECTED;

 public:
  Ref<UiText> title;

  std::string ElementName() const override { return categoryName_; }
  void Init(const std::string& categoryName, const ShopScrollCategoryInfo& info);

 private:
  std::string categoryName_;
};

class ShopScrollLayout : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiRect> root;                                // the content; every element is placed under it
  Ref<SnapList> snapList;                          // the scrolling list that shows `root`
  std::string separatorTemplate;                   // a template with a ShopScrollElementCategory
  float categoryPositionOffsetNormalized = 0.25f;  // the reading line, from the view's left

  // The category under the reading line changed.
  Event<std::string> CategoryPositionChanged;

  void Init(ShopScrollProductInfos infos) { productsInfo_ = std::move(infos); }
  const ShopScrollProductInfos& ProductsInfo() const { return productsInfo_; }
  const std::vector<Ref<ShopScrollElement>>& Elements() const { return elements_; }
  const std::string& CurrentCategory() const { return currentCategoryPosition_; }

  // Destroys every built element at once.
  void Clear();
  // Appends the elements of the descriptors, without clearing first.
  void Build();
  // Lays the strip out and records where each category begins.
  void Align();
  void Refresh();
  // The refresh runs once on the next frame, however often it was asked for.
  void RequestRefresh() { refreshRequired_ = true; }
  // Glides to the first element of that name; nothing happens (and onFinished never runs)
  // when there is none.
  void SnapToElement(const std::string& elementName, SnapList::SnapAlignment alignment,
                     Callback<> onFinished = {});
  void SnapToElement(size_t index, SnapList::SnapAlignment alignment, Callback<> onFinished = {});
  void DisableScroll();
  // The last category that begins strictly before the reading line; the first when none does.
  static std::string CategoryAt(const std::vector<std::pair<std::string, float>>& positions,
                                float readingLine);

  void Update() override;

 private:
  void UpdateCurrentCategory();

  ShopScrollProductInfos productsInfo_;
  std::vector<Ref<ShopScrollElement>> elements_;
  std::vector<std::pair<std::string, float>> categoryPositions_;
  std::string currentCategoryPosition_;
  bool refreshRequired_ = false;
  bool snapping_ = false;
};
