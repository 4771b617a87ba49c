/*
 * Sells the extended storage along one of two routes, settled in Refresh. It leaves good_ set only
 * when the catalogue has the good, the good carries a currency price and the shop manager calls it
 * available. With good_ set, a press runs Buy, the funds check and Purchase, and then the strip's
 * controller is told; with good_ null, a press only shows a message and the price comes from the
 * store product. Refresh reads injected members, so both Init forms inject first.
 */
#include "shop/products/shop_scroll_garage_parts.h"

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shop/funds/price_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/store_price.h"
#include "shop/screens/shop_scroll_layout.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_extensions.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/UniqueGoodType.h"

REFLECT(ShopScrollElementGarageParts, ShopScrollElement, FIELD(titleText), FIELD(priceText),
        FIELD(buyButton), FIELD(storeOnlyRoot), METHOD(Buy));
REFLECT(ShopScrollProductGarageParts, ShopScrollProductTileInfo);

namespace {

// The good's price in the game's currencies, or null when the store sells it (or it has none).
Ptr<wire::Price> CurrencyPrice(const wire::PurchaseGood& good) {
  // A non-empty Sku means the store sells the good, so its amounts are ignored. Amounts of 0 and 0
  // count as no price, while 0 and 50 is a valid premium price.
  const wire::GoodPrice* price = good.Price().get();
  if (!price || !price->Sku().empty() || !price->Price()) return nullptr;
  const Ptr<wire::Price>& amount = price->Price();
  return amount->Amount() > 0 || amount->PremiumAmount() > 0 ? amount : nullptr;
}

}  // namespace

void ShopScrollElementGarageParts::OnElementCreated() {
  ShopScrollElement::OnElementCreated();
}

void ShopScrollElementGarageParts::Init(ScreenController* controller, std::string productInfoName,
                                        const Ptr<InAppProductInfo>& product) {
  DependencyInjector::InjectObject(*this);
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  product_ = product;
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + productInfoName_);
  Refresh();
}

void ShopScrollElementGarageParts::InitViewOnly(const Ptr<InAppProductInfo>& product) {
  DependencyInjector::InjectObject(*this);
  product_ = product;
  Refresh();
  // Hidden after Refresh, because Refresh may hand storeOnlyRoot to StorePrice::Show. controller_
  // is not set on this path.
  buyButton->GameObject()->SetActive(false);
  storeOnlyRoot->SetActive(false);
}

void ShopScrollElementGarageParts::Refresh() {
  if (product_) {
    const std::string text = product_->LocalizedTitle();
    // An empty localized title leaves the label's present text alone.
    if (!text.empty()) titleText->SetText(text);
  }
  // The good, when the catalogue still sells it to this player for currency.
  good_ = goodsStorage ? goodsStorage->GetUniqueGoodByType(wire::UniqueGoodType::EXTENDED_STORAGE)
                       : nullptr;
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  // Without a shop manager availability cannot be asked, so the good is dropped and the tile falls
  // back to the store price.
  if (good_ && (!CurrencyPrice(*good_) || !shop || !shop->IsAvailable(good_))) good_ = nullptr;
  if (!good_) {
    StorePrice::Show(priceText.get(), storeOnlyRoot.get(), product_.get());
    return;
  }
  UIExtensions::ShowSingleCurrency(*priceText, CurrencyPrice(*good_).get(), std::nullopt, true);
  storeOnlyRoot->SetActive(false);
}

void ShopScrollElementGarageParts::Buy() {
  // Purchase sets this flag and both of its callbacks clear it, so presses are ignored while a
  // purchase is under way and work again after a failure.
  if (purchasing_) return;
  if (!good_) {
    if (tickersManager) tickersManager->ShowMessage("labelShopStoreOnly");
    return;
  }
  Ptr<wire::Price> cost = CurrencyPrice(*good_);
  if (!cost || !priceManager) return;
  priceManager->CheckFunds(cost, {{this, &ShopScrollElementGarageParts::Purchase}}, {}, false,
                           false);
}

void ShopScrollElementGarageParts::Purchase() {
  purchasing_ = true;
  InAppPurchasingMediator::PurchaseGarageParts(
      nullptr, true,
      {{this,
        [this] {
          // Cleared before the controller is told, so nothing here touches the element after the
          // rebuild request. A null controller_ makes the cast null and skips both calls.
          purchasing_ = false;
          if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get())) {
            c->PurchaseSuccess();
            c->RequestRebuild();
          }
        }}},
      {{this, [this] { purchasing_ = false; }}});
}

ShopScrollElement* ShopScrollProductGarageParts::Build(SceneObject* parent) {
  auto loader = DependencyInjector::Resolve<ProductTileLoader>();
  ShopScrollElementGarageParts* element = loader ? loader->LoadGarageParts(parent) : nullptr;
  // The element comes with the loaded tile here, so without one there is nothing to return and
  // Build gives null.
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), ProductInfoName, Product);
  return element;
}
