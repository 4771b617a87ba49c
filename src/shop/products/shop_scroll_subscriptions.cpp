/*
 * Shows the subscription tile in one of two states and fills the banner of a bought plan. Build
 * loads the element and calls its Init, which injects the services and runs UpdateView; that asks
 * SubscriptionsManager for a held plan and hands the view either the sold or the sell state. A
 * press travels the other way: the view fires OpeningSubscription, and the element, listening from
 * creation to destruction, asks the manager to open the popup.
 */
#include "shop/products/shop_scroll_subscriptions.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime/data_node.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/products/product_tile_loader.h"
#include "ui/screens/screen_controller.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/CurrencyType.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"

REFLECT(ShopScrollElementSubscriptionsView, Component, FIELD(_localizeSellPremiumAmount),
        FIELD(_sellLocalizeDescription), FIELD(_localizeLeftTimeSubscription),
        FIELD(_sellPremiumAmountTxt), FIELD(_sellDescriptionTxt), FIELD(_dailyPremiumAmountTxt),
        FIELD(_leftTimeSubscription), FIELD(_planimator), FIELD(_defaultAnimation),
        FIELD(_activeAnimation), FIELD(_mainButton), METHOD(OnMainButtonPressed));
REFLECT(ShopScrollElementSubscriptions, ShopScrollElement, FIELD(_view));
REFLECT(BoughtSubscriptionBanner, Component, FIELD(_durationLocalizations),
        FIELD(_subscriptionType), FIELD(_oneTimeBonusAmount), FIELD(_dailyBonusAmount));
REFLECT(ShopScrollProductSubscriptions, ShopScrollProductInfo);

namespace {

// Upper case outside rich-text tags: the currency's sprite tag keeps its name.
std::string Upper(std::string text) {
  bool inTag = false;
  for (char& c : text) {
    // The order of the tests keeps both brackets inside the tag: '<' sets the flag before the
    // letter is changed and '>' clears it afterwards. So "a<b>c" becomes "A<b>C".
    if (c == '<') inTag = true;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, and a byte of a multi-byte UTF-8 letter can be negative as a char.
    if (!inTag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '>') inTag = false;
  }
  return text;
}

}  // namespace

// ---- the view ----

void ShopScrollElementSubscriptionsView::UpdateSellState(const Ptr<InAppProductInfo>& product) {
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  // The animation plays even without a catalogue record, so the tile still takes the sell look
  // while its texts stay as they were.
  _planimator->Play(_defaultAnimation);
  if (!record) return;
  UIExtensions::ShowSingleCurrency(*_sellPremiumAmountTxt, record->TotalSubscriptionAmount(),
                                   wire::CurrencyType::GOLD, true);
  // The label serves as its own scratch space: the currency call above writes the amount into it,
  // and this reads that text back as the {0} of the localized template. The two steps can't be
  // swapped.
  _sellPremiumAmountTxt->SetText(
      Upper(Format(Localize(_localizeSellPremiumAmount), _sellPremiumAmountTxt->Text())));
  const int32_t profit = record->TotalSubscriptionProfit();
  // Set on every call, not only when hiding, so a line hidden for a profit of zero or less comes
  // back when a later product has one.
  _sellDescriptionTxt->GameObject()->SetActive(profit > 0);
  if (profit > 0) _sellDescriptionTxt->SetText(Format(Localize(_sellLocalizeDescription), profit));
}

void ShopScrollElementSubscriptionsView::UpdateSoldState(const Ptr<InAppProductInfo>& product,
                                                         int32_t days) {
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  _planimator->Play(_activeAnimation);
  // Only the daily gold needs the record. The days left come from the held plan, so they are
  // written even when its product is not found.
  if (record)
    UIExtensions::ShowSingleCurrency(*_dailyPremiumAmountTxt, record->BaseAmount(),
                                     wire::CurrencyType::GOLD, true);
  _leftTimeSubscription->SetText(Format(Localize(_localizeLeftTimeSubscription), days));
}

void ShopScrollElementSubscriptionsView::DisableMainButton() {
  _mainButton->SetInteractable(false);
}

// ---- the element ----

void ShopScrollElementSubscriptions::OnElementCreated() {
  ShopScrollElement::OnElementCreated();
  // Registered with this element as the owner, which is the key OnElementDestroyed uses to take
  // the handler off again.
  _view->OpeningSubscription += {this, &ShopScrollElementSubscriptions::OnOpeningSubscription};
}

void ShopScrollElementSubscriptions::OnElementDestroyed() {
  _view->OpeningSubscription.RemoveOwner(this);
}

void ShopScrollElementSubscriptions::OnOpeningSubscription() {
  if (SubscriptionsManager* subscriptions = _subscriptionsManager.get())
    subscriptions->OpenSubscriptionPopupScreen();
}

void ShopScrollElementSubscriptions::Init() {
  // Injection has to come first, as UpdateView returns without drawing when _subscriptionsManager
  // is empty.
  DependencyInjector::InjectObject(*this);
  UpdateView();
}

int32_t ShopScrollElementSubscriptions::DaysLeft(int64_t activeToInMillis, int64_t nowSeconds) {
  // An end in the past is clamped to 0, so the result is never negative. With 100000 seconds left,
  // days is 1 and the remaining 13600 seconds hold 3 whole hours, giving 2. With 88000 left, the
  // remaining 1600 seconds hold no whole hour, giving 1. In the last 3599 seconds of a plan the
  // result is 0.
  const int64_t seconds = std::max<int64_t>(0, activeToInMillis / 1000 - nowSeconds);
  const int64_t days = seconds / 86400;
  const int64_t hours = (seconds % 86400) / 3600;
  return static_cast<int32_t>(days + (hours >= 1 ? 1 : 0));
}

void ShopScrollElementSubscriptions::UpdateView() {
  ShopScrollElementSubscriptionsView* view = _view.get();
  SubscriptionsManager* subscriptions = _subscriptionsManager.get();
  if (!view || !subscriptions) return;
  // A held plan takes precedence over the sale. Its product is looked up by the plan's own type,
  // whichever length that is, while the sell state below always offers the yearly one.
  if (Ptr<wire::SubscriptionV2> active = subscriptions->GetActiveInvestmentSubscriptionV2()) {
    const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
    view->UpdateSoldState(subscriptions->GetSubscriptionProduct(active->Type()),
                          DaysLeft(active->ActiveToInMillis(), now));
    return;
  }
  view->UpdateSellState(subscriptions->GetSubscriptionProduct(wire::SubscriptionTypeV2::YEARLY));
}

void ShopScrollElementSubscriptions::DisableMainButton() {
  _view->DisableMainButton();
}

// ---- the descriptor ----

ShopScrollProductSubscriptions::ShopScrollProductSubscriptions(
    ScreenController* controller, std::string productInfoName,
    std::vector<Ptr<InAppProductInfo>> products, glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      SubscriptionPrododucts(std::move(products)),
      TileSize(tileSize),
      controller_(controller) {}

ShopScrollElement* ShopScrollProductSubscriptions::Build(SceneObject* parent) {
  auto loader = DependencyInjector::Resolve<ProductTileLoader>();
  ShopScrollElementSubscriptions* element = loader ? loader->LoadSubscriptions(parent) : nullptr;
  // No loader or no loaded element ends in null, so a caller of Build has to allow for that.
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init();
  return element;
}

// ---- BoughtSubscriptionBanner ----

bool BoughtSubscriptionBanner::DurationLocalization::ParseData(const DataNode& n,
                                                               DurationLocalization& out,
                                                               ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a plan length is a map with its _type and _key");
    return false;
  }
  // Both keys are optional: a missing _type leaves MONTHLY and a missing _key an empty string,
  // neither of them an error. A _type that fails to parse makes the result false, but _key is
  // still read.
  bool ok = true;
  if (const DataNode* v = n.Find("_type"))
    ok = FieldTraits<wire::SubscriptionTypeV2>::Parse(*v, out._type, ctx) && ok;
  if (const DataNode* v = n.Find("_key")) out._key = v->scalar;
  return ok;
}

std::string BoughtSubscriptionBanner::GetSubscriptionTypeLocalization(
    wire::SubscriptionTypeV2 type) const {
  for (const DurationLocalization& entry : _durationLocalizations)
    if (entry._type == type) return Localize(entry._key);
  return "";
}

void BoughtSubscriptionBanner::Init(const Ptr<wire::PurchaseProduct>& product) {
  // A null product leaves the banner's texts untouched.
  if (!product) return;
  _subscriptionType->SetText(GetSubscriptionTypeLocalization(product->SubscriptionTypeV2()));
  UIExtensions::ShowSingleCurrency(*_oneTimeBonusAmount, product->BonusAmount(),
                                   wire::CurrencyType::GOLD);
  UIExtensions::ShowSingleCurrency(*_dailyBonusAmount, product->BaseAmount(),
                                   wire::CurrencyType::GOLD);
}
