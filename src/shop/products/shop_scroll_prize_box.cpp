/*
 * Wraps a prize box's product tile in a strip element: Build creates and sizes the element, and
 * Init loads the tile for the box and stretches it. From then on Refresh updates that same tile in
 * place. The element also listens to the tile for the end of a free claim and passes it to the
 * shop controller as a refresh request, so the subscription made in Init is paired with a removal
 * on destruction.
 */
#include "shop/products/shop_scroll_prize_box.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "wire/PurchasePrizeBox.h"

REFLECT(ShopScrollElementPrizeBox, ShopScrollElement);
REFLECT(ShopScrollProductPrizeBox, ShopScrollProductInfo);

std::string ShopScrollElementPrizeBox::ElementName() const {
  // The name is empty until Init has stored a box.
  return box_ ? box_->Id() : std::string();
}

void ShopScrollElementPrizeBox::Init(ScreenController* controller,
                                     const Ptr<wire::PurchasePrizeBox>& box, int32_t index) {
  controller_ = controller;
  box_ = box;
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  ProductTilePrizebox* tile = tileLoader ? tileLoader->LoadPrizebox(box, GameObject()) : nullptr;
  tile_ = tile;
  // tile_ is null after a failed load, so Refresh and the destruction step then do nothing.
  if (!tile) return;
  SceneObject* object = tile->GameObject();
  // The index tells apart tiles made from one template: index 2 appends "-2".
  object->SetName(object->Name() + "-" + std::to_string(index));
  if (UiRect* rect = object->GetComponent<UiRect>()) ShopScrollUtility::StretchRectTransform(*rect);
  // Registered under this element as owner, which is the key that OnElementDestroyed uses to
  // remove it.
  tile->OnFreeClaimOver += {this, [this](const Ptr<wire::PurchasePrizeBox>&) {
                              if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get()))
                                c->RequestRefresh();
                            }};
}

ProductTilePrizebox* ShopScrollElementPrizeBox::Tile() const {
  return tile_.get();
}

void ShopScrollElementPrizeBox::Refresh() {
  if (ProductTilePrizebox* tile = tile_.get()) tile->UpdateView();
}

void ShopScrollElementPrizeBox::OnElementDestroyed() {
  // The handler captures this, so it must not stay on a tile that outlives the element.
  if (ProductTilePrizebox* tile = tile_.get()) tile->OnFreeClaimOver.RemoveOwner(this);
}

ShopScrollProductPrizeBox::ShopScrollProductPrizeBox(ScreenController* controller,
                                                     Ptr<wire::PurchasePrizeBox> box, int32_t index,
                                                     glm::vec2 tileSize)
    : Box(std::move(box)), Index(index), TileSize(tileSize), controller_(controller) {}

ShopScrollElement* ShopScrollProductPrizeBox::Build(SceneObject* parent) {
  auto object = New<SceneObject>("ShopScrollElementPrizeBox");
  object->SetParent(parent);
  auto element = object->AddComponent<ShopScrollElementPrizeBox>();
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), Box, Index);
  return element.get();
}
