// The career and drift car offers on the shop's strip: the descriptor the shop makes for each
// running offer whose product the catalogue sells, the element it builds, and the tile inside
// it (the car, the time left, the bonus rewards and the price). The product is sold by the
// phone's store only: the tile says so, and its button opens the offer's own screen. When the
// offer runs out the tile asks the shop to rebuild, which leaves the offer out.
//
//   infos.Add("offers", New<ShopScrollProductDriftOffer>(shop, "offer_drift", tileTemplate,
//                                                        *pendingDriftOffer, size));
//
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
class SpriteManager;
class OfferTimer;
class RewardsManager;
class ScreenController;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

namespace Shop {

// A car's picture, brand and model on an offer tile. The dealer has a car info view of its own;
// templates name this one "Shop::CarInfoView".
class CarInfoView : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};

  // Set from the template.
  Ref<UiPicture> image;
  Ref<UiText> brand;
  Ref<UiText> model;

  void Init(const Ptr<Cars::Car>& car);
  void Awake() override;
};

}  // namespace Shop

// What the career and drift tiles share: the price, the time left, the button that opens the
// offer's own screen and the purchase event the element listens to.
class CarOfferTile : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiText> priceText;
  Ref<OfferTimer> timer;
  Ref<UiButton> button;

  Event<> PurchaseSuccess;

  void Awake() override;
  // The button: the offer's own screen, once the tile shows an offer.
  void OnOfferPressed();

 protected:
  // The timer and the price of the offer.
  void Show(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded);
  virtual void OpenOffer() = 0;

 private:
  bool shown_ = false;
};

class CarOfferCareerTile : public CarOfferTile {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<RewardsManager> rewardsManager{this};

  // Set from the template.
  Ref<UiText> titleText;
  Ref<Shop::CarInfoView> carInfoView;
  Ref<SceneObject> bonusRoot;

  void Init(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded);
  const std::optional<ProductManager::CareerOffer>& Offer() const { return offer_; }

 protected:
  void OpenOffer() override;

 private:
  std::optional<ProductManager::CareerOffer> offer_;
};

// A drift offer: the time left, the price and the button that opens the drift offer's screen;
// the car is drawn by the tile's ProductTileDriftOffer when the template has one.
class CarOfferDriftTile : public CarOfferTile {
  REFLECTED;

 public:
  void Init(const ProductManager::DriftCareerOffer& offer, Callback<> onOfferEnded);
  const std::optional<ProductManager::DriftCareerOffer>& Offer() const { return offer_; }

 protected:
  void OpenOffer() override;

 private:
  std::optional<ProductManager::DriftCareerOffer> offer_;
};

// What the two offer elements share: the renamed object, and a fresh tile of the template on
// every refresh whose end asks the shop to rebuild and whose purchase is reported to it.
class ShopScrollElementCarOffer : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return productInfoName_; }
  // Builds a new tile in place of the old one.
  void Refresh() override;
  CarOfferTile* CurrentTile() const { return tile_.get(); }

 protected:
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, std::string productInfoName, std::string tileTemplate);
  virtual bool HasOffer() const = 0;
  // Initialises the tile made of the template (on `object`), given the action that asks for a
  // rebuild; null when the template lacks the element's tile.
  virtual CarOfferTile* InitTile(SceneObject& object, Callback<> onOfferEnded) = 0;

 private:
  void RequestRebuild();
  Ref<ScreenController> controller_;
  std::string productInfoName_;
  std::string tileTemplate_;
  Ref<CarOfferTile> tile_;
};

// The element of a career offer ("offer_career").
class ShopScrollElementCareerOffer : public ShopScrollElementCarOffer {
  REFLECTED;

 public:
  void Init(ScreenController* controller, std::string productInfoName, std::string tileTemplate,
            std::optional<ProductManager::CareerOffer> offer);
  CarOfferCareerTile* Tile() const;

 protected:
  bool HasOffer() const override { return offer_.has_value(); }
  CarOfferTile* InitTile(SceneObject& object, Callback<> onOfferEnded) override;

 private:
  std::optional<ProductManager::CareerOffer> offer_;
};

// The element of a drift offer ("offer_drift").
class ShopScrollElementDriftOffer : public ShopScrollElementCarOffer {
  REFLECTED;

 public:
  void Init(ScreenController* controller, std::string productInfoName, std::string tileTemplate,
            std::optional<ProductManager::DriftCareerOffer> offer);
  CarOfferDriftTile* Tile() const;

 protected:
  bool HasOffer() const override { return offer_.has_value(); }
  CarOfferTile* InitTile(SceneObject& object, Callback<> onOfferEnded) override;

 private:
  std::optional<ProductManager::DriftCareerOffer> offer_;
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

class ShopScrollProductDriftOffer : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductDriftOffer() = default;
  ShopScrollProductDriftOffer(ScreenController* controller, std::string productInfoName,
                              std::string tileTemplate, ProductManager::DriftCareerOffer offer,
                              glm::vec2 tileSize);

  std::string ProductInfoName;
  glm::vec2 TileSize{560, 560};
  std::optional<ProductManager::DriftCareerOffer> Offer;

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
  std::string tileTemplate_;
};
