/*
 * Builds shop elements for car offers and fills the tiles inside them. A descriptor's Build
 * creates the element through BuildCarOffer; the element's Init stores the offer and calls
 * Refresh, which instantiates the tile template and hands it to the virtual InitTile. The tile
 * then shows price, timer and car, and opens the offer screen when pressed. News travels back the
 * other way: the end of the offer and a successful purchase reach the element, which asks the shop
 * controller to rebuild.
 */
#include "shop/offers/car_offer_tiles.h"

#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "rewards/views/reward_views.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_picture.h"
#include "shop/offers/offer_timer.h"
#include "shop/products/product_tile_drift_offer.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "wire/OfferType.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

REFLECT(Shop::CarInfoView, Component, FIELD(image), FIELD(brand), FIELD(model));
REFLECT(CarOfferTile, Component, FIELD(priceText), FIELD(timer), FIELD(button),
        METHOD(OnOfferPressed));
// The optional fields are the ones Init tests for null before use; the text, timer and button of
// the base tile are required, and Show uses the first two unchecked.
REFLECT(CarOfferCareerTile, CarOfferTile, OPTIONAL(titleText), OPTIONAL(carInfoView),
        OPTIONAL(bonusRoot));
REFLECT(CarOfferDriftTile, CarOfferTile);
REFLECT(ShopScrollElementCarOffer, ShopScrollElement);
REFLECT(ShopScrollElementCareerOffer, ShopScrollElementCarOffer);
REFLECT(ShopScrollElementDriftOffer, ShopScrollElementCarOffer);
REFLECT(ShopScrollProductCareerOffer, ShopScrollProductInfo);
REFLECT(ShopScrollProductDriftOffer, ShopScrollProductInfo);

// ---- Shop::CarInfoView ----

void Shop::CarInfoView::Awake() {
  DependencyInjector::InjectObject(*this);
}

void Shop::CarInfoView::Init(const Ptr<Cars::Car>& car) {
  // Without a car the picture and both texts keep what they had.
  if (!car) return;
  OfferCarPicture::Show(image.get(), car, OfferCarPicture::Kind::career, spriteManager.get(),
                        carAssetManager.get());
  brand->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  model->SetText(car->ShortModelName());
}

// ---- CarOfferTile ----

void CarOfferTile::Awake() {
  DependencyInjector::InjectObject(*this);
}

// Shared last step of both tiles' Init. It dereferences offer.Offer, so callers must check that
// first. A missing in-app entry or product is shown as a price of 0.
void CarOfferTile::Show(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded) {
  timer->Init(*offer.Offer, std::move(onOfferEnded));
  const wire::PurchaseProduct* product = offer.InApp ? offer.InApp->Product.get() : nullptr;
  priceText->SetText(CareerOffers::DollarsText(product ? product->PriceInDollars() : 0));
  // Set after the timer and price are filled, because OnOfferPressed ignores presses until then.
  shown_ = true;
}

void CarOfferTile::OnOfferPressed() {
  if (shown_) OpenOffer();
}

// ---- CarOfferCareerTile ----

void CarOfferCareerTile::Init(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded) {
  offer_ = offer;
  // Returning here skips Show, so the timer is not started and this call does not enable presses.
  if (!offer.Offer) return;
  if (UiText* title = titleText.get())
    title->SetText(Localize(CareerOffers::TitleKey(offer.Offer->CodeName())));
  if (Shop::CarInfoView* view = carInfoView.get(); view && productManager)
    view->Init(productManager->GetCarFromCareerOffer(offer));
  Show(offer, std::move(onOfferEnded));
  if (SceneObject* root = bonusRoot.get()) {
    // Without a rewards manager or an in-app entry the list is empty, and the bonus block is
    // hidden instead of standing there with no cards.
    std::vector<Ptr<Object>> rewards =
        rewardsManager && offer.InApp
            ? rewardsManager->ToCareerOfferBonusReward(offer.InApp->Product)
            : std::vector<Ptr<Object>>{};
    root->SetActive(!rewards.empty());
    // Cards are added to the root without clearing earlier ones, so Init expects a fresh tile;
    // Refresh provides one by instantiating the template each time.
    if (rewardsManager)
      for (const Ptr<Object>& reward : rewards)
        rewardsManager->SpawnReward<MiniRewardController>(reward, root);
  }
}

void CarOfferCareerTile::OpenOffer() {
  // The stored offer serves here as a condition for opening and is not passed on to the screen.
  if (!uiManager || !offer_) return;
  if (CareerOfferScreen* screen = uiManager->Open<CareerOfferScreen>())
    screen->Init({}, "Store", false);
}

// ---- CarOfferDriftTile ----

void CarOfferDriftTile::Init(const ProductManager::DriftCareerOffer& offer,
                             Callback<> onOfferEnded) {
  offer_ = offer;
  if (!offer.Offer) return;
  Show(offer, std::move(onOfferEnded));
  // The car view is looked up among the children, so a template without one still shows its price
  // and timer.
  if (auto* car = GameObject()->GetComponentInChildren<ProductTileDriftOffer>())
    car->InitView(offer.InApp);
}

void CarOfferDriftTile::OpenOffer() {
  if (!uiManager || !offer_) return;
  if (DriftOfferScreen* screen = uiManager->Open<DriftOfferScreen>())
    screen->Init({}, "Store", false);
}

// ---- ShopScrollElementCarOffer ----

void ShopScrollElementCarOffer::Init(ScreenController* controller, std::string productInfoName,
                                     std::string tileTemplate) {
  // Stores what Refresh needs and must therefore run before it, as both derived Init methods do.
  // The object name gets the product name as a suffix: "ShopScrollElementCareerOffer" with the
  // product "X" becomes "ShopScrollElementCareerOffer-X". A second call would append another
  // suffix.
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  tileTemplate_ = std::move(tileTemplate);
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + productInfoName_);
}

void ShopScrollElementCarOffer::RequestRebuild() {
  // The cast gives null for a missing controller as well as for one that is no shop scroll
  // controller, and the request is then dropped.
  if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get())) c->RequestRebuild();
}

// Replaces the current tile with a new one made from the stored offer. It can be run repeatedly,
// since it first removes what the previous run left.
void ShopScrollElementCarOffer::Refresh() {
  if (CarOfferTile* old = tile_.get()) {
    // The handler captures this element, so it is detached before the old tile is destroyed.
    old->PurchaseSuccess.RemoveOwner(this);
    Destroy(old->GameObject());
  }
  // Cleared before the early returns below, so that each of them leaves the element without a tile
  // and not with a reference to the destroyed one.
  tile_ = nullptr;
  if (!HasOffer()) return;
  GameObject()->SetActive(true);
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  Ptr<SceneObject> object = tile ? tile->Instantiate(GameObject()) : nullptr;
  if (!object) return;
  if (UiRect* rect = object->GetComponent<UiRect>()) ShopScrollUtility::StretchRectTransform(*rect);
  // The derived class picks the tile component and fills it. The callback passed along runs when
  // the offer ends and leads to a rebuild of the shop.
  CarOfferTile* view = InitTile(*object, {{this, &ShopScrollElementCarOffer::RequestRebuild}});
  // Null means that the template has no tile component of the kind this element expects.
  if (!view) {
    Log::Warning("The offer tile " + tileTemplate_ + " lacks the tile of " + productInfoName_);
    return;
  }
  tile_ = view;
  // The controller is told of the purchase first and asked to rebuild second.
  view->PurchaseSuccess += {this, [this] {
                              if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get()))
                                c->PurchaseSuccess();
                              RequestRebuild();
                            }};
}

// ---- ShopScrollElementCareerOffer, ShopScrollElementDriftOffer ----

void ShopScrollElementCareerOffer::Init(ScreenController* controller, std::string productInfoName,
                                        std::string tileTemplate,
                                        std::optional<ProductManager::CareerOffer> offer) {
  // The offer must be in place before Refresh, which reaches InitTile, where it is dereferenced.
  offer_ = std::move(offer);
  ShopScrollElementCarOffer::Init(controller, std::move(productInfoName), std::move(tileTemplate));
  Refresh();
}

CarOfferCareerTile* ShopScrollElementCareerOffer::Tile() const {
  // Gives null while there is no tile, for instance after a Refresh that found no offer or could
  // not load the template.
  return dynamic_cast<CarOfferCareerTile*>(CurrentTile());
}

CarOfferTile* ShopScrollElementCareerOffer::InitTile(SceneObject& object, Callback<> onOfferEnded) {
  auto* tile = object.GetComponent<CarOfferCareerTile>();
  // Dereferences offer_ without a check and relies on Refresh having passed HasOffer before
  // calling.
  if (tile) tile->Init(*offer_, std::move(onOfferEnded));
  return tile;
}

void ShopScrollElementDriftOffer::Init(ScreenController* controller, std::string productInfoName,
                                       std::string tileTemplate,
                                       std::optional<ProductManager::DriftCareerOffer> offer) {
  // Stored first for the same reason as in the career element: Refresh at the end already fills
  // the tile from it.
  offer_ = std::move(offer);
  ShopScrollElementCarOffer::Init(controller, std::move(productInfoName), std::move(tileTemplate));
  Refresh();
}

CarOfferDriftTile* ShopScrollElementDriftOffer::Tile() const {
  return dynamic_cast<CarOfferDriftTile*>(CurrentTile());
}

CarOfferTile* ShopScrollElementDriftOffer::InitTile(SceneObject& object, Callback<> onOfferEnded) {
  auto* tile = object.GetComponent<CarOfferDriftTile>();
  if (tile) tile->Init(*offer_, std::move(onOfferEnded));
  return tile;
}

// ---- descriptors ----

namespace {

// Element is named by the caller and Offer is deduced. The plain offer converts to the optional
// that Element::Init takes, so an element built here starts with an offer set.
template <class Element, class Offer>
ShopScrollElement* BuildCarOffer(const char* objectName, SceneObject* parent, glm::vec2 size,
                                 ScreenController* controller, const std::string& name,
                                 const std::string& tileTemplate, const Offer& offer) {
  auto object = New<SceneObject>(objectName);
  object->SetParent(parent);
  auto element = object->AddComponent<Element>();
  // The size is applied before Init, because Init already instantiates the tile inside this
  // rectangle.
  if (UiRect* rect = element->RectTransform()) rect->SetSize(size);
  element->Init(controller, name, tileTemplate, offer);
  // The local pointers end here, so the caller receives a plain pointer that owns nothing.
  return element.get();
}

}  // namespace

// Keeps its own offer, name and template, so Build does not depend on the caller's arguments still
// existing.
ShopScrollProductCareerOffer::ShopScrollProductCareerOffer(ScreenController* controller,
                                                           std::string productInfoName,
                                                           std::string tileTemplate,
                                                           ProductManager::CareerOffer offer,
                                                           glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      TileSize(tileSize),
      Offer(std::move(offer)),
      controller_(controller),
      tileTemplate_(std::move(tileTemplate)) {}

ShopScrollElement* ShopScrollProductCareerOffer::Build(SceneObject* parent) {
  // The name, template and offer are passed as const references and copied by the element, which
  // leaves the descriptor unchanged and able to build again.
  return BuildCarOffer<ShopScrollElementCareerOffer>("ShopScrollElementCareerOffer", parent,
                                                     TileSize, controller_.get(), ProductInfoName,
                                                     tileTemplate_, Offer);
}

ShopScrollProductDriftOffer::ShopScrollProductDriftOffer(ScreenController* controller,
                                                         std::string productInfoName,
                                                         std::string tileTemplate,
                                                         ProductManager::DriftCareerOffer offer,
                                                         glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      TileSize(tileSize),
      Offer(std::move(offer)),
      controller_(controller),
      tileTemplate_(std::move(tileTemplate)) {}

ShopScrollElement* ShopScrollProductDriftOffer::Build(SceneObject* parent) {
  // Differs from the career descriptor in the element type, which decides the tile component that
  // the template must contain.
  return BuildCarOffer<ShopScrollElementDriftOffer>("ShopScrollElementDriftOffer", parent, TileSize,
                                                    controller_.get(), ProductInfoName,
                                                    tileTemplate_, Offer);
}
