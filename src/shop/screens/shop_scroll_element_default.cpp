#include "shop/screens/shop_scroll_element_default.h"

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/screen_controller.h"
#include "wire/PurchaseGood.h"

REFLECT(ShopScrollElementDefault, ShopScrollElement, FIELD(view), FIELD(infoButtonRoot),
        FIELD(infoButton));
REFLECT(ShopScrollProductDefault, ShopScrollProductInfo);

std::string ShopScrollElementDefault::ElementName() const {
  return Good ? Good->Id() : std::string();
}

IShopScrollController* ShopScrollElementDefault::Controller() const {
  return dynamic_cast<IShopScrollController*>(controller_.get());
}

void ShopScrollElementDefault::Init(ScreenController* controller,
                                    const Ptr<wire::PurchaseGood>& good) {
  controller_ = controller;
  Good = good;
  if (!good) return;
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + good->Id());
  PurchaseGoodView* goodView = view.get();
  if (!goodView) return;
  if (PurchaseGoodPriceView* price = goodView->purchaseGoodPrice.get())
    price->PurchaseSuccess += {this, [this] {
                                 if (IShopScrollController* c = Controller()) c->PurchaseSuccess();
                               }};
  goodView->RebuildRequested += {this, [this] {
                                   if (IShopScrollController* c = Controller()) c->RequestRebuild();
                                 }};
  goodView->Init(good, true, true, "", false, true);
  // TODO(BundleOfferScreen): show infoButtonRoot once its button has the good's offer screen to
  // open; until then the tile keeps it hidden rather than offer a button that does nothing.
  if (UiButton* button = infoButton ? infoButton->GetComponent<UiButton>() : nullptr)
    button->clicked += {this, &ShopScrollElementDefault::OpenGood};
}

void ShopScrollElementDefault::Refresh() {
  if (PurchaseGoodView* goodView = view.get(); goodView && goodView->IsVisible())
    goodView->LogWatchedToDS();
}

void ShopScrollElementDefault::OpenGood() {
  // TODO(BundleOfferScreen): open the good in the bundle offer screen over the shop (after the
  // car selection when a prize names a car class the current car is not of).
}

ShopScrollProductDefault::ShopScrollProductDefault(ScreenController* controller,
                                                   std::string tileTemplate,
                                                   Ptr<wire::PurchaseGood> good, glm::vec2 tileSize)
    : PurchaseGood(std::move(good)),
      TileSize(tileSize),
      controller_(controller),
      tileTemplate_(std::move(tileTemplate)) {}

ShopScrollElement* ShopScrollProductDefault::Build(SceneObject* parent) {
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  if (!tile) return nullptr;
  Ptr<SceneObject> object = tile->Instantiate(parent);
  auto* element = object ? object->GetComponent<ShopScrollElementDefault>() : nullptr;
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), PurchaseGood);
  return element;
}
