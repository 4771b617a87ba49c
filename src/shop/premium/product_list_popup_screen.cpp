/*
 * On waking, the popup has the injected loader build a status tile under the wide root, with its
 * button off; the row and tips are left untouched.
 */
#include "shop/premium/product_list_popup_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/product_tile_subscription.h"
#include "ui/canvas/snap_list.h"

REFLECT(ProductListPopupScreen, PlanimatedScreen, FIELD(wideTileRoot), FIELD(SnapList), FIELD(Tips),
        METHOD(Close));

void ProductListPopupScreen::OnAwake() {
  DependencyInjector::InjectObject(*this);
  if (!tileLoader) return;
  // When the loader makes no tile, `StatusTile` stays unset.
  if (SubscriptionStatusTileWide* tile = tileLoader->LoadSubscriptionStatus(wideTileRoot.get())) {
    StatusTile = tile;
    tile->EnableButton(false);
  }
}
