// The shop tile of one good of a server tab: the good's view with its price buttons, made from
// the tile template by its descriptor and sized to the tab's tile span. A purchase from it
// tells the screen, which rebuilds the strip.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class IShopScrollController;
class PurchaseGoodView;
class ScreenController;

class ShopScrollElementDefault : public ShopScrollElement {
  REFLECTED;

 public:
  Ref<PurchaseGoodView> view;
  Ref<SceneObject> infoButtonRoot;
  Ref<SceneObject> infoButton;

  Ptr<wire::PurchaseGood> Good;

  std::string ElementName() const override;
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, const Ptr<wire::PurchaseGood>& good);
  void Refresh() override;
  // The good in its own offer screen.
  void OpenGood();

 private:
  IShopScrollController* Controller() const;
  Ref<ScreenController> controller_;
};

class ShopScrollProductDefault : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductDefault() = default;
  ShopScrollProductDefault(ScreenController* controller, std::string tileTemplate,
                           Ptr<wire::PurchaseGood> good, glm::vec2 tileSize);

  Ptr<wire::PurchaseGood> PurchaseGood;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
  std::string tileTemplate_;
};
