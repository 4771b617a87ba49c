// The popup of the product that unlocks every racing licence: how many of the car classes and
// tiers it opens are still locked for the player, and the product's tile with its store price.
// The phone's store sells it and this computer has none: the tile says so, nothing is charged
// and `PurchaseSuccess` does not fire here. Close and Back close it.
//
//   auto* popup = uiManager->Open<SpecialTilePopupScreen>();
//   popup->inAppProducts = {product};      // none: every licence product the catalogue has
//
// Main thread only.
#pragma once

#include <array>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/UnlockableContent.h"

class InAppProductInfo;
class ProductManager;
class ProductTileLoader;
class UiText;

class SpecialTilePopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // What the licence product unlocks.
  static const std::array<wire::UnlockableContent, 16> CarClassUnlocks;

  Inject<ProductManager> productManager{this};
  Inject<ProductTileLoader> tileLoader{this};

  // Set from the template.
  Ref<SceneObject> productsRoot;
  Ref<UiText> lockedText;
  // The licence a product asks for before it can be bought; hidden when none does.
  Ref<UiText> requiredLicenseText;

  // The products offered; set before the popup starts.
  std::vector<Ptr<InAppProductInfo>> inAppProducts;
  Event<> PurchaseSuccess;

  void Close() { CloseScreen(); }
  void OnBackPressed() override { Close(); }

 protected:
  void OnStart() override;
};
