// The catalogue's own tiles on a shop strip: a gold or cash pack, the product that unlocks
// every licence, one gold pass, and a tile that pays for a rewarded video. Each descriptor builds
// its element, which holds the product tile stretched over itself. A bought licence unlock asks the
// shop to rebuild, which leaves the tile out once nothing is left to unlock. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "shop/goods/shop_scroll_element.h"
#include "wire/SubscriptionSubType.h"

class InAppProductInfo;
class ProductTileCurrency;
class ProductTileLicenseUnlock;
class ProductTileLoader;
class ProductTilePollfish;
class ProductTileRewardForAd;
class ProductTileSubscription;
class ScreenController;

// ---- a gold or cash pack ----

class ShopScrollElementCurrency : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  std::string ElementName() const override;
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, const Ptr<InAppProductInfo>& product, int32_t index);
  void Refresh() override;
  ProductTileCurrency* Tile() const;

 private:
  Ref<ScreenController> controller_;
  Ptr<InAppProductInfo> product_;
  Ref<ProductTileCurrency> tile_;
};

class ShopScrollProductCurrency : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductCurrency() = default;
  ShopScrollProductCurrency(ScreenController* controller, Ptr<InAppProductInfo> product,
                            int32_t index, glm::vec2 tileSize);

  Ptr<InAppProductInfo> ProductInfo;
  int32_t Index = 0;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
};

// ---- the licence unlock ----

class ShopScrollElementAllLicense : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  std::string ElementName() const override { return productInfoName_; }
  void Init(ScreenController* controller, std::string productInfoName,
            const Ptr<InAppProductInfo>& product);
  // Builds a new tile in place of the old one; none without a product.
  void Refresh() override;
  ProductTileLicenseUnlock* Tile() const;

 private:
  Ref<ScreenController> controller_;
  std::string productInfoName_;
  Ptr<InAppProductInfo> product_;
  Ref<ProductTileLicenseUnlock> tile_;
};

class ShopScrollProductAllLicense : public ShopScrollProductTileInfo {
  REFLECTED;

 public:
  using ShopScrollProductTileInfo::ShopScrollProductTileInfo;

  ShopScrollElement* Build(SceneObject* parent) override;
};

// ---- one gold pass ----

// The pass of one term (month, year or lifetime) as its own tile. It is rebuilt on every
// refresh; a bought pass asks the shop to rebuild, which leaves the passes out once the
// lifetime one is owned.
class ShopScrollElementSubscription : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  std::string ElementName() const override { return productInfoName_; }
  void Init(ScreenController* controller, std::string productInfoName,
            wire::SubscriptionSubType subType, const Ptr<InAppProductInfo>& product);
  // Builds a new tile in place of the old one; none without a product.
  void Refresh() override;
  ProductTileSubscription* Tile() const;

 private:
  Ref<ScreenController> controller_;
  std::string productInfoName_;
  wire::SubscriptionSubType subType_{};
  Ptr<InAppProductInfo> product_;
  Ref<ProductTileSubscription> tile_;
};

class ShopScrollProductSubscription : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductSubscription() = default;
  ShopScrollProductSubscription(ScreenController* controller, std::string productInfoName,
                                wire::SubscriptionSubType subType, Ptr<InAppProductInfo> product,
                                glm::vec2 tileSize);

  std::string ProductInfoName;
  wire::SubscriptionSubType SubscriptionSubType{};
  Ptr<InAppProductInfo> Product;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

  // The month, year and lifetime passes that `find` knows, in that order, for a strip that
  // sells gold passes; none once the lifetime pass is bought.
  static std::vector<Ptr<ShopScrollProductSubscription>> GoldPasses(
      ScreenController* controller, bool lifetimeBought,
      const std::function<Ptr<InAppProductInfo>(wire::SubscriptionSubType)>& find,
      glm::vec2 tileSize);

 private:
  Ref<ScreenController> controller_;
};

// ---- a reward for a video ----

class ShopScrollElementRewardForAd : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return productInfoName_; }
  // Makes the tile from `tileTemplate`, a template whose root holds a ProductTileRewardForAd.
  void Init(std::string productInfoName, const std::string& tileTemplate);
  // The tile's state: ready to watch, resting, or not offered on this device.
  void Refresh() override;
  ProductTileRewardForAd* Tile() const;

 private:
  std::string productInfoName_;
  Ref<ProductTileRewardForAd> tile_;
};

class ShopScrollProductRewardForAd : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductRewardForAd() = default;
  ShopScrollProductRewardForAd(std::string productInfoName, std::string tileTemplate,
                               glm::vec2 tileSize);

  std::string ProductInfoName;
  std::string TileTemplate;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;
};

// ---- a paid survey ----

class ShopScrollElementSurvey : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return productInfoName_; }
  // Makes the tile from `tileTemplate`, a template whose root holds a ProductTilePollfish.
  void Init(std::string productInfoName, const std::string& tileTemplate);
  // The tile's lock: shown until the survey provider has a survey ready.
  void Refresh() override;
  ProductTilePollfish* Tile() const;

 private:
  std::string productInfoName_;
  Ref<ProductTilePollfish> tile_;
};

class ShopScrollProductSurvey : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductSurvey() = default;
  ShopScrollProductSurvey(std::string productInfoName, std::string tileTemplate,
                          glm::vec2 tileSize);

  std::string ProductInfoName;
  std::string TileTemplate;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;
};
