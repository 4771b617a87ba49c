// The catalogue product that unlocks every racing licence: its store price, with the full price
// struck through and a sale mark while it is on sale. Sold by the phone's store only: the tile
// says so, and its button opens the popup that tells what it unlocks. A component on the tile
// template's root. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class InAppProductInfo;
class ProductManager;
class UiButton;
class UiText;

class ProductTileLicenseUnlock : public Component {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<SceneObject> saleMarker;
  Ref<UiText> realPriceText;
  Ref<UiText> oldPriceText;
  Ref<SceneObject> footer;
  Ref<SceneObject> storeOnlyRoot;

  Event<> PurchaseSuccess;

  // Does nothing unless the product unlocks all licences.
  void Init(const Ptr<InAppProductInfo>& product);
  void InitViewOnly(const Ptr<InAppProductInfo>& product);
  const Ptr<InAppProductInfo>& Product() const { return product_; }

  void Awake() override;
  // The button: the popup that tells what the licence unlocks.
  void OnClick();

 private:
  Ptr<InAppProductInfo> product_;
};
