// The extended storage on the shop's strip: the catalogue product that keeps the parts waiting
// for a free storage slot, with its title, what it does and its price. When the goods catalogue
// sells the extended-storage good for the game's currencies, the button buys it after the funds
// check through the purchase service and the strip is rebuilt; otherwise the product is the
// phone store's to sell, and the tile says so.
//
//   list.push_back(New<ShopScrollProductGarageParts>(screen, "garage_parts", product, size));
//
// The celebration of a bought extended storage shows the same tile without its button
// (`InitViewOnly`). Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class PriceManager;
class PurchaseGoodsStorage;
class ScreenController;
class TickersManager;
class UiButton;
class UiText;

class ShopScrollElementGarageParts : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<PurchaseGoodsStorage> goodsStorage{this};
  Inject<PriceManager> priceManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template.
  Ref<UiText> titleText, priceText;
  Ref<UiButton> buyButton;
  Ref<SceneObject> storeOnlyRoot;

  std::string ElementName() const override { return productInfoName_; }
  // `controller`, when given, is the IShopScrollController of the strip: it hears of a purchase.
  void Init(ScreenController* controller, std::string productInfoName,
            const Ptr<InAppProductInfo>& product);
  // The tile as it was bought: no button.
  void InitViewOnly(const Ptr<InAppProductInfo>& product);
  void Refresh() override;
  // The button: the funds check, then the purchase; or the note that the store sells it.
  void Buy();

  // The extended-storage good when it is priced in the game's currencies, else null.
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

 protected:
  void OnElementCreated() override;

 private:
  void Purchase();

  Ref<ScreenController> controller_;
  std::string productInfoName_ = "garage_parts";
  Ptr<InAppProductInfo> product_;
  Ptr<wire::PurchaseGood> good_;
  bool purchasing_ = false;
};

class ShopScrollProductGarageParts : public ShopScrollProductTileInfo {
  REFLECTED;

 public:
  using ShopScrollProductTileInfo::ShopScrollProductTileInfo;

  ShopScrollElement* Build(SceneObject* parent) override;
};
