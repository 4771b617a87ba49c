// After a shop item other than a good was bought (an upgrade offer): the tile as it was sold,
// handed over by whoever bought it, and an OK that closes the screen.
//
//   screen->Init(copyOfTheTile);   // the screen's item root takes it over
#pragma once

#include "ui/screens/screen_controller.h"

class UiButton;

class PurchaseCelebrationItemScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> itemRoot;
  Ref<UiButton> button;

  // Moves `item` under the item root, keeping its own placement there.
  void Init(SceneObject* item);
  void Close() { CloseScreen(); }
  void OnBackPressed() override { Close(); }
};
