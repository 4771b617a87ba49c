/*
 * Puts the crates tile under a new strip element and lets the tile set the element's size, where
 * other descriptors impose one. If the tile or its rect is missing, the element stays on the strip
 * at the size it had.
 */
#include "shop/products/shop_scroll_lootboxes.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "rewards/crates/crate_views.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/products/product_tile_loader.h"

REFLECT(ShopScrollElementLootboxes, ShopScrollElement);
REFLECT(ShopScrollProductLootboxes, ShopScrollProductInfo);

void ShopScrollElementLootboxes::Init() {
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  Crates::CratesView* view = tileLoader ? tileLoader->LoadLootboxes(GameObject()) : nullptr;
  cratesView_ = view;
  if (!view) return;
  UiRect* tile = view->GameObject()->GetComponent<UiRect>();
  if (!tile) return;
  // The tile's size is copied up before the stretch makes the tile follow its parent; in the other
  // order its own size would already be lost.
  if (UiRect* rect = RectTransform()) rect->SetSize(tile->Size());
  ShopScrollUtility::StretchRectTransform(*tile);
}

Crates::CratesView* ShopScrollElementLootboxes::CratesView() const {
  return cratesView_.get();
}

ShopScrollElement* ShopScrollProductLootboxes::Build(SceneObject* parent) {
  // Named as the prize box elements are: the crates stand where the prize boxes would.
  auto object = New<SceneObject>("ShopScrollElementPrizeBox");
  object->SetParent(parent);
  auto element = object->AddComponent<ShopScrollElementLootboxes>();
  Element = element.get();
  element->Init();
  return element.get();
}
