/*
 * Formats a product's catalogue price as dollars and writes it, with the store-only note, into a
 * tile's price block.
 */
#include "shop/products/store_price.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"

namespace StorePrice {

std::string Text(const InAppProductInfo* product) {
  return CareerOffers::DollarsText(product && product->Product ? product->Product->PriceInDollars()
                                                               : 0);
}

void Show(UiText* label, SceneObject* storeOnlyNote, const InAppProductInfo* product) {
  if (label) {
    // A null product is written too, as the text for 0, so a reused label can't keep the price of
    // an earlier product.
    label->SetText(Text(product));
    label->SetColor(UiColor(0xFFFFFFFFu));
  }
  if (storeOnlyNote) storeOnlyNote->SetActive(true);
}

}  // namespace StorePrice
