/*
 * Shows the store price of the product that unlocks all licences and leads its button to a popup.
 * Init must come first, because OnClick opens nothing until a product is stored. A purchase made
 * in the popup comes back through the tile's own PurchaseSuccess, so listeners need to know only
 * the tile.
 */
#include "shop/products/product_tile_license_unlock.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/premium/special_tile_popup_screen.h"
#include "shop/products/store_price.h"
#include "ui/screens/ui_manager.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/UniqueGoodType.h"

REFLECT(ProductTileLicenseUnlock, Component, FIELD(button), FIELD(saleMarker), FIELD(realPriceText),
        FIELD(oldPriceText), FIELD(footer), FIELD(storeOnlyRoot), METHOD(OnClick));

void ProductTileLicenseUnlock::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ProductTileLicenseUnlock::Init(const Ptr<InAppProductInfo>& product) {
  // A tile made on a page that is not shown has not woken yet.
  DependencyInjector::InjectObject(*this);
  // Stored before the type check, so Product() also returns a product that the check turns away.
  product_ = product;
  if (!product || product->UniqueGoodType() != wire::UniqueGoodType::ACCESS_ALL_LICENSES) return;
  Ptr<InAppProductInfo> twin = productManager ? productManager->GetSaleProduct(*product) : nullptr;
  // Both are set either way, so a tile initialised again without a twin loses its earlier sale
  // look.
  saleMarker->SetActive(twin != nullptr);
  oldPriceText->GameObject()->SetActive(twin != nullptr);
  if (twin) oldPriceText->SetText(StorePrice::Text(twin.get()));
  // The phone's store sells it: the tile says so, and its button opens the popup that tells
  // what it unlocks.
  StorePrice::Show(realPriceText.get(), storeOnlyRoot.get(), product.get());
}

void ProductTileLicenseUnlock::OnClick() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  auto* popup = ui && product_ ? ui->Open<SpecialTilePopupScreen>() : nullptr;
  if (!popup) return;
  popup->inAppProducts = {product_};
  popup->PurchaseSuccess += {this, [this] { PurchaseSuccess.Fire(); }};
}

void ProductTileLicenseUnlock::InitViewOnly(const Ptr<InAppProductInfo>& product) {
  // Init goes first and may return early; the button and footer are switched off regardless.
  Init(product);
  button->SetInteractable(false);
  footer->SetActive(false);
}
