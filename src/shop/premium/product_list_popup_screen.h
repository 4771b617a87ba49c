// The popup that lists products of one kind side by side (the gold passes, VIP time): a wide
// status tile above, the tiles in a snapping row, a line of tips under them. Whoever opens it
// fills the row through `SnapList` and sets `Tips`.
//
//   auto* popup = uiManager->Open<ProductListPopupScreen>();
//   tileLoader->LoadSubscription(popup->SnapList->ContentRoot()->GameObject());
//
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"

class ProductTileLoader;
class SnapList;
class SubscriptionStatusTileWide;
class UiText;

class ProductListPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<ProductTileLoader> tileLoader{this};

  // Set from the template.
  Ref<SceneObject> wideTileRoot;
  Ref<::SnapList> SnapList;
  Ref<UiText> Tips;
  // Made under `wideTileRoot` when the popup is created; its button is off.
  Ref<SubscriptionStatusTileWide> StatusTile;

  void Close() { CloseScreen(); }

 protected:
  void OnAwake() override;
};
