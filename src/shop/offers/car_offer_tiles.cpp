#include "shop/offers/car_offer_tiles.h"

#include "cars/car_asset_manager.h"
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
#include "shop/offers/offer_timer.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/OfferType.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"

REFLECT(ShopCarInfoView, Component, FIELD(image), FIELD(brand), FIELD(model));
REFLECT(CarOfferCareerTile, Component, OPTIONAL(titleText), OPTIONAL(carInfoView), FIELD(priceText),
        FIELD(timer), OPTIONAL(bonusRoot), FIELD(button), FIELD(drift));
REFLECT(ShopScrollElementCareerOffer, ShopScrollElement);
REFLECT(ShopScrollProductCareerOffer, ShopScrollProductInfo);

// ---- ShopCarInfoView ----

void ShopCarInfoView::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ShopCarInfoView::Init(const Ptr<Cars::Car>& car) {
  if (!car) return;
  if (UiPicture* picture = image.get(); picture && carAssetManager)
    CarAssetManager::ShowThumbnail(picture, carAssetManager->GetCarThumbnail(car));
  if (UiText* label = brand.get())
    label->SetText(Localize("brand_" + std::to_string(car->BrandId())));
  if (UiText* label = model.get()) label->SetText(car->ShortModelName());
}

// ---- CarOfferCareerTile ----

void CarOfferCareerTile::Awake() {
  DependencyInjector::InjectObject(*this);
}

void CarOfferCareerTile::Init(const ProductManager::CareerOffer& offer, Callback<> onOfferEnded) {
  offer_ = offer;
  if (!offer.Offer) return;
  if (UiText* title = titleText.get())
    title->SetText(Localize(CareerOffers::TitleKey(offer.Offer->CodeName())));
  if (ShopCarInfoView* view = carInfoView.get(); view && productManager)
    view->Init(productManager->GetCarFromCareerOffer(offer));
  if (OfferTimer* t = timer.get()) t->Init(*offer.Offer, std::move(onOfferEnded));
  const wire::PurchaseProduct* product = offer.InApp ? offer.InApp->Product.get() : nullptr;
  if (UiText* price = priceText.get())
    price->SetText(CareerOffers::DollarsText(product ? product->PriceInDollars() : 0));
  if (SceneObject* root = bonusRoot.get()) {
    std::vector<Ptr<Object>> rewards = CareerOffers::BonusRewards(offer);
    root->SetActive(!rewards.empty());
    if (rewardsManager)
      for (const Ptr<Object>& reward : rewards)
        rewardsManager->SpawnReward<MiniRewardController>(reward, root);
  }
  if (UiButton* b = button.get(); b && !bound_) {
    b->clicked += {this, &CarOfferCareerTile::OpenOffer};
    bound_ = true;
  }
}

void CarOfferCareerTile::OpenOffer() {
  if (!uiManager || !offer_) return;
  CareerOfferScreen* screen =
      drift ? uiManager->Open<DriftOfferScreen>() : uiManager->Open<CareerOfferScreen>();
  if (screen) screen->Init({}, "Store", false);
}

// ---- ShopScrollElementCareerOffer ----

void ShopScrollElementCareerOffer::Init(ScreenController* controller, std::string productInfoName,
                                        std::string tileTemplate,
                                        std::optional<ProductManager::CareerOffer> offer) {
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  tileTemplate_ = std::move(tileTemplate);
  offer_ = std::move(offer);
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + productInfoName_);
  Refresh();
}

void ShopScrollElementCareerOffer::Refresh() {
  if (CarOfferCareerTile* old = tile_.get()) {
    old->PurchaseSuccess.RemoveOwner(this);
    Destroy(old->GameObject());
  }
  tile_ = nullptr;
  if (!offer_) return;
  GameObject()->SetActive(true);
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  Ptr<SceneObject> object = tile ? tile->Instantiate(GameObject()) : nullptr;
  CarOfferCareerTile* view = object ? object->GetComponent<CarOfferCareerTile>() : nullptr;
  if (!view) return;
  if (UiRect* rect = object->GetComponent<UiRect>()) ShopScrollUtility::StretchRectTransform(*rect);
  tile_ = view;
  view->Init(*offer_, {{this, [this] {
                          if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get()))
                            c->RequestRebuild();
                        }}});
  view->PurchaseSuccess +=
      {this, [this] {
         if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get())) {
           c->PurchaseSuccess();
           c->RequestRebuild();
         }
       }};
}

// ---- ShopScrollProductCareerOffer ----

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
  auto object =
      New<SceneObject>(Offer && Offer->Offer && Offer->Offer->Type() == wire::OfferType::DRIFT
                           ? "ShopScrollElementDriftOffer"
                           : "ShopScrollElementCareerOffer");
  object->SetParent(parent);
  auto element = object->AddComponent<ShopScrollElementCareerOffer>();
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), ProductInfoName, tileTemplate_, Offer);
  return element.get();
}
