// The career and drift car offers on the shop's strip: the descriptor the shop makes for each
// running offer whose product the catalogue sells, the element it builds, and the tile inside
// it (the car, the time left, the bonus rewards and the price). The product is sold by the
// phone's store only: the tile says so, and its button opens the offer's own screen. When the
// offer runs out the tile asks the shop to rebuild, which leaves the offer out.
// Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/shop_scroll_element.h"

class CarAssetManager;
class OfferTimer;
class RewardsManager;
class ScreenController;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

// A car's picture, brand and model on an offer tile.
class ShopCarInfoView : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<UiPicture> image;
  Ref<UiText> brand;
  Ref<UiText> model;

  void Init(const Ptr<Cars::Car>& car);
  void Awake() override;
};

class CarOfferCareerTile : public Component {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<RewardsManager> rewardsManager{this};
  Inject<UIManager> uiManager{this};

  // Set from the template; a drift offer's tile leaves the title, car and bonus unset.
  Ref<UiText> titleText;
  Ref<ShopCarInfoView> carInfoView;
  Ref<UiText> priceText;
  Ref<OfferTimer> timer;
  Ref<SceneObject> bonusRoot;
  Ref<UiButton> button;
  bool drift = false;  // the button opens the drift offer's screen

  Event<> PurchaseSuccess;

  void Init(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded);
  const std::optional<ProductManager::CareerOffer>& Offer() const { return offer_; }

  void Awake() override;

 private:
  void OpenOffer();
  std::optional<ProductManager::CareerOffer> offer_;
  bool bound_ = false;
};

// The element of a career offer ("offer_career") or a drift offer ("offer_drift").
class ShopScrollElementCareerOffer : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return productInfoName_; }
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, std::string productInfoName, std::string tileTemplate,
            std::optional<ProductManager::CareerOffer> offer);
  // Builds a new tile in place of the old one.
  void Refresh() override;
  CarOfferCareerTile* Tile() const { return tile_.get(); }

 private:
  Ref<ScreenController> controller_;
  std::string productInfoName_;
  std::string tileTemplate_;
  std::optional<ProductManager::CareerOffer> offer_;
  Ref<CarOfferCareerTile> tile_;
};

class ShopScrollProductCareerOffer : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductCareerOffer() = default;
  ShopScrollProductCareerOffer(ScreenController* controller, std::string productInfoName,
                               std::string tileTemplate, ProductManager::CareerOffer offer,
                               glm::vec2 tileSize);

  std::string ProductInfoName;
  glm::vec2 TileSize{560, 560};
  std::optional<ProductManager::CareerOffer> Offer;

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
  std::string tileTemplate_;
};
