/*
 * Fills the plans popup and sends purchases to the purchase service. OnAwake collects the plan
 * columns, Init gives each one its product, and LinkBuyButtons then joins the buttons that are
 * still open. A successful purchase calls Refresh, which runs Init again over the stored products,
 * so the plan methods must cope with being called repeatedly on the same column. A failed one only
 * shows a ticker message.
 */
#include "shop/products/subscriptions_popup_screen.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "firstrun/privacy_policy_screen.h"
#include "platform/deployment.h"
#include "player/settings.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseSource.h"
#include "wire/SubscriptionV2.h"

REFLECT(SubscriptionPlanElement, Component, FIELD(statusText), FIELD(priceTxt), FIELD(discountTxt),
        FIELD(bonusGoldAmount), FIELD(baseGoldAmount), FIELD(totalGoldAmount),
        FIELD(priceForOneMonthTxt), FIELD(periodTxt), FIELD(buyButton), METHOD(Buy));
REFLECT(SubscriptionsPopupScreen, PlanimatedScreen, FIELD(subscriptionsRoot),
        FIELD(subscriptionActiveOnAnotherProfileGo), FIELD(subscriptionsDescriptionTxt),
        METHOD(OnTermsOfServiceClick), METHOD(OnPrivacyPolicyClick), METHOD(Close));

namespace {

// A text that sits on a badge takes the badge with it.
void SetShown(const Ref<UiText>& text, const Component& element, bool shown) {
  UiText* t = text.get();
  if (!t) return;
  t->GameObject()->SetActive(shown);
  SceneObject* parent = t->GameObject()->Parent();
  // The parent follows only if it is styled and is not the plan element itself; otherwise hiding
  // one text placed directly in the column would hide the whole plan.
  if (parent && parent != element.GameObject() && parent->GetComponent<UiStyled>())
    parent->SetActive(shown);
}

void ShowGold(const Ref<UiText>& text, int32_t amount) {
  if (UiText* t = text.get())
    UIExtensions::ShowSingleCurrency(*t, amount, wire::CurrencyType::GOLD, true);
}

// The band over a plan names its period, in the words of the store's period buttons.
const char* PeriodKey(wire::SubscriptionTypeV2 type) {
  switch (type) {
    case wire::SubscriptionTypeV2::MONTHLY:
      return "buttonSubscriptionPeriodMonth";
    case wire::SubscriptionTypeV2::QUARTERLY:
      return "buttonSubscriptionPeriodQuarter";
    case wire::SubscriptionTypeV2::YEARLY:
      return "buttonSubscriptionPeriodYear";
    default:
      // Null tells Init to leave the period text as it is for any other type.
      return nullptr;
  }
}

}  // namespace

// ---- one plan ----

void SubscriptionPlanElement::Awake() {
  DependencyInjector::InjectObject(*this);
}

std::string SubscriptionPlanElement::PricePerMonth(wire::SubscriptionTypeV2 type,
                                                   int64_t thousandths) {
  // The divisor is at least 1, and the integer division drops the remainder: a quarterly plan of
  // 29990 thousandths gives 9996, a yearly one of 99990 gives 8332.
  const int64_t months = type == wire::SubscriptionTypeV2::QUARTERLY ? 3
                         : type == wire::SubscriptionTypeV2::YEARLY  ? 12
                                                                     : 1;
  return CareerOffers::DollarsText(thousandths / months);
}

void SubscriptionPlanElement::Init(const Ptr<InAppProductInfo>& product, Callback<> onSuccess) {
  DependencyInjector::InjectObject(*this);
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  // Returns before anything is stored, so the column keeps its former product and callback. One
  // that never had a product has a null inAppProductInfo, which makes Buy do nothing.
  if (!record) return;
  inAppProductInfo = product;
  onSuccess_ = std::move(onSuccess);
  subscriptionType = record->SubscriptionTypeV2();
  // Read anew on each Init, which is how a column learns after a purchase that its plan is now
  // held.
  activeInvestmentSubscription =
      subscriptionsManager ? subscriptionsManager->GetActiveInvestmentSubscriptionV2() : nullptr;

  ShowGold(bonusGoldAmount, record->BonusAmount());
  ShowGold(baseGoldAmount, record->BaseAmount());
  ShowGold(totalGoldAmount, record->TotalSubscriptionAmount());
  if (const char* key = PeriodKey(subscriptionType); key && periodTxt)
    periodTxt->SetText(text::ToUpper(Localize(key)));

  priceTxt->SetText(CareerOffers::DollarsText(record->PriceInDollars()));
  const bool monthly = subscriptionType == wire::SubscriptionTypeV2::MONTHLY;
  // For a monthly plan the price per month would repeat the full price, so that text is hidden.
  SetShown(priceForOneMonthTxt, *this, !monthly);
  if (!monthly)
    priceForOneMonthTxt->SetText(Format(Localize(SubscriptionPriceLabel),
                                        PricePerMonth(subscriptionType, record->PriceInDollars()),
                                        Localize("buttonSubscriptionPeriodMonth")));

  const bool held =
      activeInvestmentSubscription && activeInvestmentSubscription->Type() == subscriptionType;
  // Set both ways, so a column that was held opens again once the player's active plan is of
  // another type.
  buyButton->SetInteractable(!held);
  SetShown(statusText, *this, held);
  if (held) {
    statusText->SetText(Localize(ActiveLabel));
    // A held plan shows its status in place of the discount, and the return keeps the profit test
    // below from showing the discount again.
    SetShown(discountTxt, *this, false);
    return;
  }
  const int32_t profit = record->TotalSubscriptionProfit();
  SetShown(discountTxt, *this, profit >= 1);
  if (profit >= 1) discountTxt->SetText(Format(Localize(DiscountLabelKey), profit));
}

void SubscriptionPlanElement::Buy() {
  if (!inAppProductInfo || !purchaseManager) return;
  // Init switches the button off for a held plan; testing it here also stops a call to Buy that
  // does not come from a press.
  if (!buyButton->Interactable()) return;
  auto config = std::make_shared<PurchasingGoodConfig>();
  config->Source = wire::PurchaseSource::Shop;
  config->Product = inAppProductInfo;
  // This is the callback given to Init, which for a plan in the popup is the popup's Refresh.
  config->OnSuccess = onSuccess_;
  // The plans are the store's to sell: where there is none, the purchase fails and nothing is
  // charged or given.
  config->OnFailure = {{this, [this] {
                          if (tickersManager) tickersManager->ShowMessage("labelShopStoreOnly");
                        }}};
  purchaseManager->PurchaseV2(config);
}

// ---- the popup ----

void SubscriptionsPopupScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Emptied first so that a second run would not list the columns twice. Only direct children of
  // the root are looked at, and their order decides which product each column gets.
  subscriptions.clear();
  if (SceneObject* root = subscriptionsRoot.get())
    for (const Ptr<SceneObject>& child : root->Children())
      if (auto* plan = child->GetComponent<SubscriptionPlanElement>())
        subscriptions.emplace_back(plan);
}

void SubscriptionsPopupScreen::Init(const std::vector<Ptr<InAppProductInfo>>& products) {
  // Kept for Refresh, which passes products_ itself back in. The vector is then assigned to
  // itself, which std::vector allows, and the loop below still reads the full list.
  products_ = products;
  subscriptionsRoot->SetActive(true);
  subscriptionActiveOnAnotherProfileGo->SetActive(false);
  // The shorter list sets the limit: with 3 products and 2 columns the third product is not shown.
  const size_t shown = std::min(products.size(), subscriptions.size());
  for (size_t i = 0; i < shown; ++i)
    if (SubscriptionPlanElement* plan = subscriptions[i].get())
      plan->Init(products[i], {{this, &SubscriptionsPopupScreen::Refresh}});
  // Has to follow the loop, since each plan's Init decides whether its button is interactable.
  LinkBuyButtons();
  if (subscriptionsManager)
    subscriptionsDescriptionTxt->SetText(subscriptionsManager->GetSubscriptionInfoDescription());
}

void SubscriptionsPopupScreen::LinkBuyButtons() {
  // Left and right go from plan to plan over a held one, whose button takes no press: the links
  // below the leaning cards lie nearer to a plan's button than the plan beyond the held one.
  std::vector<UiButton*> open;
  for (const Ref<SubscriptionPlanElement>& plan : subscriptions)
    if (plan && plan->buyButton && plan->GameObject()->ActiveInHierarchy()) {
      // Old links are cleared on held plans as well, or a plan bought since the last call would
      // keep its place in the chain.
      plan->buyButton->nav_left = plan->buyButton->nav_right = nullptr;
      if (plan->buyButton->Interactable()) open.push_back(plan->buyButton.get());
    }
  // Written as i + 1 < size because size() - 1 would wrap around for an empty list. With three
  // plans and the middle one held, open has the two outer buttons, which are linked to each other;
  // the outer ends stay null.
  for (size_t i = 0; i + 1 < open.size(); ++i) {
    open[i]->nav_right = open[i + 1]->GameObject();
    open[i + 1]->nav_left = open[i]->GameObject();
  }
}

void SubscriptionsPopupScreen::Refresh() {
  Init(products_);
}

void SubscriptionsPopupScreen::OnTermsOfServiceClick() {
  const auto& deployment = platform::CurrentDeployment();
  // The deployment may be absent, so it is tested before its address is read; the page call then
  // gets an empty string.
  OpenPublisherPage(deployment ? deployment->termsUrl : std::string());
}

void SubscriptionsPopupScreen::OnPrivacyPolicyClick() {
  const auto& deployment = platform::CurrentDeployment();
  OpenPublisherPage(deployment ? deployment->privacyUrl : std::string());
}
