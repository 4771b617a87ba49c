/*
 * Turns shop descriptors into strip elements, five kinds along one path: Build gets a sized
 * element from NewElement, Init stores its data, and a product tile is made under it and
 * stretched. Currency, rewarded video and survey elements keep their tile and update it on
 * Refresh. The licence and gold pass elements destroy theirs and load another, so a pointer from
 * their Tile() must not be kept across Refresh. A purchase in those two is reported to the shop
 * controller, which is then asked to rebuild.
 */
#include "shop/products/shop_scroll_product_tiles.h"

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"
#include "rewards/gifts/product_tile_pollfish.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"

REFLECT(ShopScrollElementCurrency, ShopScrollElement);
REFLECT(ShopScrollProductCurrency, ShopScrollProductInfo);
REFLECT(ShopScrollElementAllLicense, ShopScrollElement);
REFLECT(ShopScrollProductAllLicense, ShopScrollProductTileInfo);
REFLECT(ShopScrollElementSubscription, ShopScrollElement);
REFLECT(ShopScrollProductSubscription, ShopScrollProductInfo);
REFLECT(ShopScrollElementRewardForAd, ShopScrollElement);
REFLECT(ShopScrollProductRewardForAd, ShopScrollProductInfo);
REFLECT(ShopScrollElementSurvey, ShopScrollElement);
REFLECT(ShopScrollProductSurvey, ShopScrollProductInfo);

namespace {

// Makes the descriptor's element on a fresh object under `parent`, of the tile's size.
template <class Element>
Element* NewElement(const char* name, SceneObject* parent, glm::vec2 size) {
  auto object = New<SceneObject>(name);
  object->SetParent(parent);
  auto element = object->AddComponent<Element>();
  // The size is set here, before the caller runs Init, so the tile is stretched over an element
  // that already has its final size. An element without a rect is returned unsized.
  if (UiRect* rect = element->RectTransform()) rect->SetSize(size);
  return element.get();
}

void Stretch(SceneObject* tile) {
  // Accepts a null tile and a tile without a rect; both are left alone.
  if (UiRect* rect = tile ? tile->GetComponent<UiRect>() : nullptr)
    ShopScrollUtility::StretchRectTransform(*rect);
}

IShopScrollController* ControllerOf(const Ref<ScreenController>& screen) {
  // Gives null both for an unset screen and for a screen that is not a shop controller, so callers
  // test the result before use.
  return dynamic_cast<IShopScrollController*>(screen.get());
}

}  // namespace

// ---- a gold or cash pack ----

std::string ShopScrollElementCurrency::ElementName() const {
  // Empty until Init has stored a product.
  return product_ ? product_->ServerId() : std::string();
}

void ShopScrollElementCurrency::Init(ScreenController* controller,
                                     const Ptr<InAppProductInfo>& product, int32_t index) {
  controller_ = controller;
  product_ = product;
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  // The inner Product is needed because its currency type chooses which tile is loaded. On this
  // early return product_ is already stored, so the element still has its name but no tile.
  if (!product || !product->Product || !tileLoader) return;
  ProductTileCurrency* tile =
      tileLoader->LoadCurrency(product->Product->CurrencyType(), GameObject());
  tile_ = tile;
  if (!tile) return;
  SceneObject* object = tile->GameObject();
  // The index keeps packs that share a template apart in the scene: index 3 appends "-3".
  object->SetName(object->Name() + "-" + std::to_string(index));
  Stretch(object);
  tile->Init(product);
}

ProductTileCurrency* ShopScrollElementCurrency::Tile() const {
  return tile_.get();
}

void ShopScrollElementCurrency::Refresh() {
  // Does nothing when Init found no tile; it does not try to load one again.
  if (ProductTileCurrency* tile = tile_.get()) tile->UpdateTile();
}

ShopScrollProductCurrency::ShopScrollProductCurrency(ScreenController* controller,
                                                     Ptr<InAppProductInfo> product, int32_t index,
                                                     glm::vec2 tileSize)
    : ProductInfo(std::move(product)), Index(index), TileSize(tileSize), controller_(controller) {}

ShopScrollElement* ShopScrollProductCurrency::Build(SceneObject* parent) {
  auto* element =
      NewElement<ShopScrollElementCurrency>("ShopScrollElementCurrency", parent, TileSize);
  // The descriptor passes its values on without giving them up, so it can build another element
  // later.
  element->Init(controller_.get(), ProductInfo, Index);
  return element;
}

// ---- the licence unlock ----

void ShopScrollElementAllLicense::Init(ScreenController* controller, std::string productInfoName,
                                       const Ptr<InAppProductInfo>& product) {
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  product_ = product;
  // Refresh does the loading, so the fields above must be set first. Calling Init again replaces
  // the tile instead of adding a second one.
  Refresh();
}

ProductTileLicenseUnlock* ShopScrollElementAllLicense::Tile() const {
  return tile_.get();
}

void ShopScrollElementAllLicense::Refresh() {
  if (ProductTileLicenseUnlock* old = tile_.get()) {
    // The handler is removed before the tile is destroyed, so the outgoing tile can no longer call
    // back into this element.
    old->PurchaseSuccess.RemoveOwner(this);
    Destroy(old->GameObject());
  }
  // Cleared ahead of the early returns below, so Tile() gives null, not the destroyed tile, when
  // there is no product or the load fails.
  tile_ = nullptr;
  if (!product_) return;
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  ProductTileLicenseUnlock* tile =
      tileLoader ? tileLoader->LoadLicenseUnlock(GameObject()) : nullptr;
  if (!tile) return;
  tile_ = tile;
  Stretch(tile->GameObject());
  tile->Init(product_);
  // Subscribed anew for this tile, since the previous handler went with the old one. The
  // controller is looked up when the purchase succeeds, not now, and hears of the success before
  // the rebuild request.
  tile->PurchaseSuccess += {this, [this] {
                              if (IShopScrollController* c = ControllerOf(controller_)) {
                                c->PurchaseSuccess();
                                c->RequestRebuild();
                              }
                            }};
}

ShopScrollElement* ShopScrollProductAllLicense::Build(SceneObject* parent) {
  auto* element =
      NewElement<ShopScrollElementAllLicense>("ShopScrollElementAllLicense", parent, TileSize);
  // ProductInfoName is copied into the by-value parameter, so the move inside Init leaves the
  // descriptor's own name intact.
  element->Init(controller_.get(), ProductInfoName, Product);
  return element;
}

// ---- one gold pass ----

void ShopScrollElementSubscription::Init(ScreenController* controller, std::string productInfoName,
                                         wire::SubscriptionSubType subType,
                                         const Ptr<InAppProductInfo>& product) {
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  subType_ = subType;
  product_ = product;
  SceneObject* object = GameObject();
  // The suffix is added in Init and not in Refresh, so repeated refreshes do not lengthen the
  // name. With "subscription" the object becomes "ShopScrollElementSubscription-subscription".
  object->SetName(object->Name() + "-" + productInfoName_);
  Refresh();
}

ProductTileSubscription* ShopScrollElementSubscription::Tile() const {
  return tile_.get();
}

void ShopScrollElementSubscription::Refresh() {
  // No handler is removed here, unlike the licence tile: the purchase callback was passed to the
  // tile in InitSpecificType, not added to an event.
  if (ProductTileSubscription* old = tile_.get()) Destroy(old->GameObject());
  tile_ = nullptr;
  if (!product_) return;
  // An element that was switched off is shown again by a refresh that has a product.
  GameObject()->SetActive(true);
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  ProductTileSubscription* tile = tileLoader ? tileLoader->LoadSubscription(GameObject()) : nullptr;
  if (!tile) return;
  tile_ = tile;
  Stretch(tile->GameObject());
  // The tile receives only the term, not the product; product_ merely decides whether there is a
  // tile at all.
  tile->InitSpecificType(subType_, {{this, [this] {
                                       if (IShopScrollController* c = ControllerOf(controller_)) {
                                         c->PurchaseSuccess();
                                         c->RequestRebuild();
                                       }
                                     }}});
}

ShopScrollProductSubscription::ShopScrollProductSubscription(ScreenController* controller,
                                                             std::string productInfoName,
                                                             wire::SubscriptionSubType subType,
                                                             Ptr<InAppProductInfo> product,
                                                             glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      SubscriptionSubType(subType),
      Product(std::move(product)),
      TileSize(tileSize),
      controller_(controller) {}

ShopScrollElement* ShopScrollProductSubscription::Build(SceneObject* parent) {
  auto* element =
      NewElement<ShopScrollElementSubscription>("ShopScrollElementSubscription", parent, TileSize);
  element->Init(controller_.get(), ProductInfoName, SubscriptionSubType, Product);
  return element;
}

std::vector<Ptr<ShopScrollProductSubscription>> ShopScrollProductSubscription::GoldPasses(
    ScreenController* controller, bool lifetimeBought,
    const std::function<Ptr<InAppProductInfo>(wire::SubscriptionSubType)>& find,
    glm::vec2 tileSize) {
  std::vector<Ptr<ShopScrollProductSubscription>> passes;
  // An empty std::function would throw when called, so a missing `find` yields an empty list, as
  // an owned lifetime pass does.
  if (lifetimeBought || !find) return passes;
  for (wire::SubscriptionSubType subType :
       {wire::SubscriptionSubType::GOLD_PASS_MONTH, wire::SubscriptionSubType::GOLD_PASS_YEAR,
        wire::SubscriptionSubType::GOLD_PASS_LIFETIME})
    if (Ptr<InAppProductInfo> product = find(subType))
      passes.push_back(New<ShopScrollProductSubscription>(controller, "subscription", subType,
                                                          product, tileSize));
  return passes;
}

// ---- a reward for a video ----

void ShopScrollElementRewardForAd::Init(std::string productInfoName,
                                        const std::string& tileTemplate) {
  productInfoName_ = std::move(productInfoName);
  SceneObject* object = GameObject();
  object->SetName(object->Name() + "-" + productInfoName_);
  // An empty template name, a failed load and a template without the expected component on its
  // root all end in the one warning below.
  Ptr<Template> tile = tileTemplate.empty() ? nullptr : Resources::LoadTemplate(tileTemplate);
  Ptr<SceneObject> made = tile ? tile->Instantiate(object) : nullptr;
  ProductTileRewardForAd* view = made ? made->GetComponent<ProductTileRewardForAd>() : nullptr;
  if (!view) {
    Log::Warning("The video tile " + productInfoName_ + " has no template " + tileTemplate);
    return;
  }
  tile_ = view;
  Stretch(made.get());
  // Refresh reads tile_, so it comes after the assignment; this first call brings the new tile's
  // state up to date.
  Refresh();
}

ProductTileRewardForAd* ShopScrollElementRewardForAd::Tile() const {
  return tile_.get();
}

void ShopScrollElementRewardForAd::Refresh() {
  // After a failed Init tile_ is null and a refresh does nothing.
  if (ProductTileRewardForAd* tile = tile_.get()) tile->UpdateTile();
}

ShopScrollProductRewardForAd::ShopScrollProductRewardForAd(std::string productInfoName,
                                                           std::string tileTemplate,
                                                           glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      TileTemplate(std::move(tileTemplate)),
      TileSize(tileSize) {}

ShopScrollElement* ShopScrollProductRewardForAd::Build(SceneObject* parent) {
  auto* element =
      NewElement<ShopScrollElementRewardForAd>("ShopScrollElementRewardForAd", parent, TileSize);
  element->Init(ProductInfoName, TileTemplate);
  return element;
}

void ShopScrollElementSurvey::Init(std::string productInfoName, const std::string& tileTemplate) {
  productInfoName_ = std::move(productInfoName);
  SceneObject* object = GameObject();
  object->SetName(object->Name() + "-" + productInfoName_);
  // Takes the same steps as the rewarded video element, but looks for a ProductTilePollfish, so
  // the two template kinds are not interchangeable.
  Ptr<Template> tile = tileTemplate.empty() ? nullptr : Resources::LoadTemplate(tileTemplate);
  Ptr<SceneObject> made = tile ? tile->Instantiate(object) : nullptr;
  ProductTilePollfish* view = made ? made->GetComponent<ProductTilePollfish>() : nullptr;
  if (!view) {
    Log::Warning("The survey tile " + productInfoName_ + " has no template " + tileTemplate);
    return;
  }
  // Stored only once the component is found, so a non-null Tile() means the template was usable.
  tile_ = view;
  Stretch(made.get());
  Refresh();
}

ProductTilePollfish* ShopScrollElementSurvey::Tile() const {
  return tile_.get();
}

void ShopScrollElementSurvey::Refresh() {
  if (ProductTilePollfish* tile = tile_.get()) tile->UpdateTile();
}

ShopScrollProductSurvey::ShopScrollProductSurvey(std::string productInfoName,
                                                 std::string tileTemplate, glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      TileTemplate(std::move(tileTemplate)),
      TileSize(tileSize) {}

ShopScrollElement* ShopScrollProductSurvey::Build(SceneObject* parent) {
  auto* element = NewElement<ShopScrollElementSurvey>("ShopScrollElementSurvey", parent, TileSize);
  // No controller is passed: this element, like the rewarded video one, never reports to the shop.
  element->Init(ProductInfoName, TileTemplate);
  return element;
}
