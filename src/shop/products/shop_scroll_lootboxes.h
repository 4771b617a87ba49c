// The crates on the shop's strip, shown in place of the prize boxes when the server sells
// crates: the descriptor and the element that holds the crates tile stretched over itself, at
// the tile's own size. Main thread only.
#pragma once

#include <string>

#include "shop/goods/shop_scroll_element.h"

namespace Crates {
class CratesView;
}
class ProductTileLoader;

class ShopScrollElementLootboxes : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  std::string ElementName() const override { return "lootboxes"; }
  // Loads the tile under the element; the element takes the tile's size.
  void Init();
  // The crate view of the tile; null when its template is missing.
  Crates::CratesView* CratesView() const;

 private:
  Ref<Crates::CratesView> cratesView_;
};

class ShopScrollProductLootboxes : public ShopScrollProductInfo {
  REFLECTED;

 public:
  Ref<ShopScrollElementLootboxes> Element;

  ShopScrollElement* Build(SceneObject* parent) override;
};
