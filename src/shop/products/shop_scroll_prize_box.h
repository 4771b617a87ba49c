// A prize box on the shop's strip: the descriptor the shop makes for each box the catalogue
// sells, and the element it builds, which holds the box's product tile stretched over itself.
// A claimed free gift asks the shop to refresh its tiles. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class IShopScrollController;
class ProductTileLoader;
class ProductTilePrizebox;
class ScreenController;

class ShopScrollElementPrizeBox : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  std::string ElementName() const override;
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, const Ptr<wire::PurchasePrizeBox>& box, int32_t index);
  void Refresh() override;
  ProductTilePrizebox* Tile() const;

 protected:
  void OnElementDestroyed() override;

 private:
  Ref<ScreenController> controller_;
  Ptr<wire::PurchasePrizeBox> box_;
  Ref<ProductTilePrizebox> tile_;
};

class ShopScrollProductPrizeBox : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductPrizeBox() = default;
  ShopScrollProductPrizeBox(ScreenController* controller, Ptr<wire::PurchasePrizeBox> box,
                            int32_t index, glm::vec2 tileSize);

  Ptr<wire::PurchasePrizeBox> Box;
  int32_t Index = 0;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
};
