/*
 * Shows the offer as an element of the shop's strip and as a banner. Build loads the element,
 * listens to it and fills it; the element's Init then picks the purchasing or the active view by
 * the profile's unlocked flag, or fires Destroyed when all is claimed. Init reads the settings
 * afresh, so Refresh or OnEnable is enough to move the element from one view to the other. Both
 * views write to common elements, so each has to undo what the other switched on.
 */
#include "shop/invest/invest_offer_views.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/invest/invest_offer_helper.h"
#include "shop/invest/invest_offer_screens.h"
#include "shop/products/product_tile_loader.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/InvestOfferInfo.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"

REFLECT(InvestOfferCommonElements, Component, FIELD(discountGO), FIELD(claimGO), FIELD(priceGO),
        FIELD(description), FIELD(stageLabel));
REFLECT(ActiveInvestOfferStateView, Component, FIELD(commonElements), FIELD(descriptionLabel),
        FIELD(openOfferButton), FIELD(openOfferButtonImage), FIELD(notReadyStageButtonColor),
        FIELD(readyStageButtonColor), METHOD(OpenStages));
REFLECT(PurchasingInvestOfferStateView, Component, FIELD(commonElements), FIELD(inAppPriceInfo),
        FIELD(descriptionLabel), FIELD(openOfferButton), METHOD(OpenOffer));
REFLECT(BoughtInvestOfferBanner, Component, FIELD(header), FIELD(carImage));
REFLECT(ShopScrollElementInvestOffer, ShopScrollElement, FIELD(_purchasingState),
        FIELD(_activeState), FIELD(_carImage));
REFLECT(ShopScrollProductInvestOffer, ShopScrollProductInfo);

namespace {

// Accepts null, so a part absent from the template is simply passed over.
void SetActive(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

void ShowCar(UiPicture* picture, CarAssetManager* carAssets, const Ptr<Cars::Car>& car) {
  if (!picture) return;
  const bool shown = InvestOfferHelper::GetCarImage(
      picture, DependencyInjector::Resolve<SpriteManager>().get(), carAssets, car);
  // Hidden when no image could be set, for example without a car.
  picture->GameObject()->SetActive(shown);
}

// The name the popup reports as its opener: the screen on top.
std::string ActiveScreenName(UIManager* ui) {
  ScreenController* top = ui ? ui->ActiveScreen() : nullptr;
  return top && top->GameObject() ? top->GameObject()->Name() : std::string();
}

}  // namespace

// ---- the shared parts ----

SceneObject* InvestOfferCommonElements::DiscountGO() const {
  return discountGO.get();
}
SceneObject* InvestOfferCommonElements::ClaimGO() const {
  return claimGO.get();
}
SceneObject* InvestOfferCommonElements::PriceGO() const {
  return priceGO.get();
}
UiText* InvestOfferCommonElements::Description() const {
  return description.get();
}
UiText* InvestOfferCommonElements::StageLabel() const {
  return stageLabel.get();
}

// ---- the active view ----

void ActiveInvestOfferStateView::Init() {
  DependencyInjector::InjectObject(*this);
  if (!settings) return;
  InvestOfferCommonElements* common = commonElements.get();
  if (common) {
    // The purchasing view switches these two on, so they are put out here when the player has
    // gained the offer.
    SetActive(common->DiscountGO(), false);
    SetActive(common->PriceGO(), false);
  }
  const int32_t completed = InvestOfferHelper::CompletedStages(*settings);
  // Comparing the counts is enough to know a prize waits: 3 completed and 2 claimed is claimable,
  // 3 and 3 is not. The button's colour, the claim mark and the stage label all follow this one
  // flag.
  const bool claimable = InvestOfferHelper::ClaimedCount(*settings) < completed;
  openOfferButtonImage->SetColor(claimable ? readyStageButtonColor : notReadyStageButtonColor);
  if (common) {
    SetActive(common->ClaimGO(), claimable);
    if (UiText* stage = common->StageLabel()) {
      stage->GameObject()->SetActive(!claimable);
      // The label names the stage being worked on, counted from 1: after 3 completed stages it
      // shows 4. It gives way to the claim mark while a prize waits.
      stage->SetText(Format("{0} {1}", Localize(LabelStageKey), completed + 1));
    }
  }
  descriptionLabel->SetText(InvestOfferHelper::GetActiveDescription(*settings));
}

void ActiveInvestOfferStateView::OpenStages() {
  if (auto* screen = uiManager ? uiManager->Open<ActiveInvestOfferScreen>() : nullptr)
    screen->Init();
}

// ---- the purchasing view ----

void PurchasingInvestOfferStateView::Init(const Ptr<InAppProductInfo>& product,
                                          const Ptr<Cars::Car>& car) {
  DependencyInjector::InjectObject(*this);
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  // The product only leads to the good by its id. Without a product, its record or the shop
  // manager the good is null; the pitch above the price still appears, as it needs only the
  // settings and the car.
  good_ = record && shopScrollManager ? shopScrollManager->TryFindGood(record->Id()) : nullptr;
  if (settings)
    descriptionLabel->SetText(InvestOfferHelper::GetPurchasingDescription(*settings, car));
  inAppPriceInfo->Init(good_);
  // The reverse of the active view's choice: claim mark and stage label off, discount and price
  // on.
  SetActive(commonElements->ClaimGO(), false);
  if (UiText* stage = commonElements->StageLabel()) stage->GameObject()->SetActive(false);
  SetActive(commonElements->DiscountGO(), true);
  SetActive(commonElements->PriceGO(), true);
}

void PurchasingInvestOfferStateView::OpenOffer() {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  // Read before the popup opens, because afterwards the active screen could be the popup itself.
  const std::string openedFrom = ActiveScreenName(ui);
  if (auto* popup = ui->OpenOverlay<PurchasingInvestOfferScreen>())
    popup->Init(good_, wire::GoodPopupPlacement::STORE, openedFrom, {}, false);
}

// ---- the bought banner ----

void BoughtInvestOfferBanner::Init() {
  DependencyInjector::InjectObject(*this);
  if (!settings) return;
  // Car and text come from the settings, not from the good that was bought, so the banner needs no
  // arguments.
  Ptr<Cars::Car> car = InvestOfferHelper::GetCar(*settings);
  ShowCar(carImage.get(), carAssetManager.get(), car);
  header->SetText(InvestOfferHelper::GetPurchasingDescription(*settings, car));
}

// ---- the strip's element ----

void ShopScrollElementInvestOffer::Init(const Ptr<InAppProductInfo>& product) {
  // Kept so that Refresh and OnEnable can fill the element again without being handed the product.
  product_ = product;
  Init();
}

void ShopScrollElementInvestOffer::Init() {
  if (!_settings) DependencyInjector::InjectObject(*this);
  if (!_settings) return;
  // A finished offer fires the event and leaves both views untouched; removing the element is up
  // to the listener.
  if (InvestOfferHelper::IsDone(*_settings)) {
    Destroyed.Fire();
    return;
  }
  offerCar_ = InvestOfferHelper::GetCar(*_settings);
  ShowCar(_carImage.get(), carAssetManager.get(), offerCar_);
  const auto& profile = _settings->Profile();
  const wire::InvestOfferInfo* info = profile ? profile->InvestOfferInfo().get() : nullptr;
  // A missing profile or offer record counts as not unlocked, which leads to the purchasing view.
  const bool unlocked = info && info->Unlocked();
  _activeState->GameObject()->SetActive(unlocked);
  // Only the visible view is filled. Running both would let the later one overwrite the shared
  // marks of the other.
  if (unlocked) _activeState->Init();
  _purchasingState->GameObject()->SetActive(!unlocked);
  if (!unlocked) _purchasingState->Init(product_, offerCar_);
}

void ShopScrollElementInvestOffer::OnEnable() {
  // The element can be enabled before it has a product; the first fill is then left to
  // Init(product).
  if (product_) Init();
}

ShopScrollProductInvestOffer::ShopScrollProductInvestOffer(ScreenController* controller,
                                                           Ptr<InAppProductInfo> product,
                                                           glm::vec2 tileSize)
    : Product(std::move(product)), TileSize(tileSize), controller_(controller) {}

ShopScrollElement* ShopScrollProductInvestOffer::Build(SceneObject* parent) {
  if (!tileLoader) DependencyInjector::InjectObject(*this);
  ShopScrollElementInvestOffer* element =
      tileLoader ? tileLoader->LoadInvestOffer(parent) : nullptr;
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  // The handler captures this copy instead of the product info itself, so it does not depend on
  // how long that object lives.
  Ref<ScreenController> controller = controller_;
  // Must be attached before Init below: with every stage claimed, Init fires Destroyed at once,
  // and a later listener would miss the request to rebuild.
  element->Destroyed += {element, [controller] {
                           // The cast gives null for a controller that is gone or has no shop
                           // strip, and the event is then ignored.
                           if (auto* c = dynamic_cast<IShopScrollController*>(controller.get()))
                             c->RequestRebuild();
                         }};
  element->Init(Product);
  return element;
}
