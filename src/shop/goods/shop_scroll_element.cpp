/*
 * Gives the strip's elements their lifecycle and layout rectangle, and holds the data from which a
 * tile descriptor builds its tile. Awake and OnDestroy only forward to the virtual hooks, which
 * are where subclasses add their own work.
 */
#include "shop/goods/shop_scroll_element.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "ui/screens/screen_controller.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"

REFLECT(ShopScrollElement, Component);
REFLECT(ShopScrollProductInfo, Object);
REFLECT(ShopScrollProductTileInfo, ShopScrollProductInfo);

ShopScrollProductTileInfo::ShopScrollProductTileInfo(ScreenController* controller,
                                                     std::string productInfoName,
                                                     Ptr<InAppProductInfo> product,
                                                     glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      Product(std::move(product)),
      TileSize(tileSize),
      controller_(controller) {}

UiRect* ShopScrollElement::RectTransform() {
  SceneObject* object = GameObject();
  if (!object) return nullptr;
  // An existing rectangle is preferred to a new one, so repeated calls give the same one. An
  // element without an object gets null.
  if (UiRect* rect = object->GetComponent<UiRect>()) return rect;
  return object->AddComponent<UiRect>().get();
}

void ShopScrollElement::Awake() {
  OnElementCreated();
}

void ShopScrollElement::OnDestroy() {
  OnElementDestroyed();
}

void ShopScrollElement::OnElementCreated() {
  DependencyInjector::InjectObject(*this);
}
