// The season's cogs offer on the shop's strip: the descriptor made while the season has a
// running stage, and the element that holds the cogs offer tile with its price, stretched over
// itself. Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class CarCogsOfferTile;
class ProductTileLoader;
class ScreenController;
class ShopScrollProductCogsOffer;

class ShopScrollElementCogsOffer : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return "ShopScrollElementCogsOffer"; }
  // `controller` is the screen that shows the strip.
  void Init(ScreenController* controller, ShopScrollProductCogsOffer* product);
  CarCogsOfferTile* Tile() const;
  void SetTile(CarCogsOfferTile* tile);

 private:
  Ref<ScreenController> controller_;
  Ref<ShopScrollProductCogsOffer> product_;
  Ref<CarCogsOfferTile> tile_;
};

class ShopScrollProductCogsOffer : public ShopScrollProductInfo {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  ShopScrollProductCogsOffer() = default;
  ShopScrollProductCogsOffer(ScreenController* controller, glm::vec2 tileSize,
                             Ptr<wire::PurchaseGood> good, Ptr<wire::SeasonStageInfo> stage);

  Ref<ScreenController> Controller;
  glm::vec2 TileSize{560, 560};
  Ptr<wire::PurchaseGood> Good;
  Ptr<wire::SeasonStageInfo> StageInfo;

  ShopScrollElement* Build(SceneObject* parent) override;
};
