/*
 * Moves the sold tile under the screen's item root, and does nothing when either of them is
 * missing.
 */
#include "shop/screens/purchase_celebration_item_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"

REFLECT(PurchaseCelebrationItemScreen, PlanimatedScreen, FIELD(itemRoot), FIELD(button),
        METHOD(Close));

void PurchaseCelebrationItemScreen::Init(SceneObject* item) {
  if (item && itemRoot) item->SetParent(itemRoot.get(), false);
}
