/*
 * Builds the store's tiles for gold passes and VIP time and decides what a press on them does. An
 * Init call fills a tile from a catalogue record and fixes its press: the pass tile keeps the
 * product and a generic flag, while the VIP tile stores a function. The two list openers create a
 * popup, load tiles under its snap list, align that list once it is filled, and then set up the
 * wide status tile on top. The Init calls inject the services themselves before reading them, so
 * they do not depend on Awake having run first.
 */
#include "shop/products/product_tile_subscription.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/store_price.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/CurrencyType.h"
#include "wire/License.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/Subscription.h"
#include "wire/VipConfig.h"
#include "wire/VipStatusPurchase.h"
#include "wire/VipStatusPurchaseConfig.h"

REFLECT(ProductTileSubscription, Component, FIELD(button), FIELD(background), FIELD(saleMarker),
        FIELD(vipMarker), FIELD(genericViewRoot), FIELD(detailedViewRoot), FIELD(amountPerDayTxt),
        FIELD(totalAmount), FIELD(numberOfDays), FIELD(footerMainText), FIELD(footerOldPriceText),
        FIELD(highlighImage), FIELD(vipPointsRoot), FIELD(vipPointsTxt), METHOD(OnClicked));
// Names the pass tile as its base instead of Component, so the template fields and OnClicked are
// listed once, in the entry above.
REFLECT(ProductTileSubscriptions, ProductTileSubscription);
REFLECT(SubscriptionsStatusTileWide, Component, FIELD(button), FIELD(amountPerDayValue),
        FIELD(activateText), FIELD(loadingGo), METHOD(OpenSubscriptions));
REFLECT(ProductTileVipTime, Component, FIELD(button), FIELD(header), FIELD(genericViewRoot),
        FIELD(detailedViewRoot), FIELD(numberOfDays), FIELD(vipPointsRoot), FIELD(vipPointsValue),
        FIELD(footerMainText), FIELD(footerOldPriceText), FIELD(saleMarker), METHOD(OnClicked));
REFLECT(ProductListVipTime, Component);
REFLECT(SubscriptionStatusTileWide, Component, FIELD(button), FIELD(background),
        FIELD(amountPerDayRoot), FIELD(amountPerDayValue), FIELD(subscriptionTimer),
        FIELD(activateText), METHOD(OpenSubscriptionsList));

namespace {

// An unset part is skipped, so a template may leave out a marker or a root without each caller
// testing for it.
void SetShown(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

// The same for a label: it switches the label's whole object, not just its words.
void SetShown(const Ref<UiText>& text, bool on) {
  if (UiText* t = text.get()) t->GameObject()->SetActive(on);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

// The currency is fixed to GOLD, so this is for premium funds alone; store prices go through
// SetText as ready-made strings.
void SetGold(const Ref<UiText>& label, int32_t amount) {
  if (UiText* t = label.get())
    UIExtensions::ShowSingleCurrency(*t, amount, wire::CurrencyType::GOLD);
}

// Puts the parameter in place of the first "{0}" only; the 3 is that mark's length. A translation
// without the mark comes back unchanged, so the number is then not shown.
std::string Localized(std::string_view key, const std::string& parameter) {
  std::string text = Localize(key);
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, parameter);
  return text;
}

// How long a pass or a VIP time runs: "1 day", else "N days".
std::string DaysLabel(int64_t days) {
  // Only exactly 1 takes the singular key; 0 reads as "0 days".
  return Localized(days == 1 ? "labelSubscriptionDay" : "labelSubscriptionDays",
                   std::to_string(days));
}

// Packs channels from 0 to 1 into red, green, blue, alpha order with full alpha. Adding 0.5 rounds
// to the nearest byte: 0.84313726 * 255 is about 215, or 0xD7, so the monthly colour becomes
// 0xD7DA6AFF. A channel above 1 would spill into its neighbour's bits.
UiColor Rgba(float r, float g, float b) {
  auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
  return UiColor((byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | 0xFFu);
}

// The Has test comes before the comparison, so a product that carries no sub-type never matches by
// way of a default value.
bool IsGoldPass(const InAppProductInfo& product, wire::SubscriptionSubType subType) {
  const wire::PurchaseProduct* record = product.Product.get();
  return record && product.IsSubscription() && record->HasSubscriptionSubType() &&
         record->SubscriptionSubType() == subType;
}

// Orders by the key, keeping the order of equal keys.
template <class T, class Key>
void SortByKey(std::vector<T>& items, Key key) {
  // std::sort alone does not keep equal items in order, so each key is paired with its index,
  // which breaks ties. Terms 30, 7, 30 become (30,0), (7,1), (30,2) and sort to 7, then the first
  // 30, then the second.
  std::vector<std::pair<int64_t, size_t>> order;
  for (size_t i = 0; i < items.size(); ++i) order.emplace_back(key(items[i]), i);
  std::sort(order.begin(), order.end());
  std::vector<T> sorted;
  for (const auto& [k, i] : order) sorted.push_back(items[i]);
  items.swap(sorted);
}

// Without settings the time is 0, which lies before any positive end time; callers that compare
// against it get an answer instead of a crash.
int32_t ServerNow(const Settings* settings) {
  return settings ? static_cast<int32_t>(settings->CurrentServerTimestamp()) : 0;
}

}  // namespace

// ---- ProductTileSubscription ----

ProductTileSubscription::ProductTileSubscription()
    : typeColorMap{
          {wire::SubscriptionSubType::GOLD_PASS_MONTH, Rgba(0.84313726f, 0.85490197f, 0.41568628f)},
          {wire::SubscriptionSubType::GOLD_PASS_YEAR, Rgba(0.19607843f, 0.59607846f, 0.6627451f)},
          {wire::SubscriptionSubType::GOLD_PASS_LIFETIME,
           Rgba(0.50980395f, 0.7372549f, 0.48235294f)},
          {wire::SubscriptionSubType::GOLD_PASS_CUSTOM, Rgba(0.50980395f, 0.7372549f, 0.48235294f)},
      } {}

void ProductTileSubscription::Awake() {
  DependencyInjector::InjectObject(*this);
}

// The flag set by the last Init call picks the action. Before any Init the tile is not generic and
// holds no product, and PurchaseSubscription then returns at once.
void ProductTileSubscription::OnClicked() {
  if (generic_) {
    if (uiManager) GoldPassList::Open(*uiManager);
    return;
  }
  PurchaseSubscription(product_, afterPurchase_);
}

void ProductTileSubscription::InitGenericView() {
  DependencyInjector::InjectObject(*this);
  generic_ = true;
  // Drops a pass held from an earlier InitSpecificType, so Product() does not report one for the
  // entry tile.
  product_ = nullptr;
  SetShown(genericViewRoot, true);
  SetShown(detailedViewRoot, false);
  SetText(footerMainText, Localize("labelLeaderboardShowMore"));
  SetShown(footerOldPriceText, false);
  bool sale = false;
  if (productManager) {
    // Several lifetime products may be in the catalogue, so only the one the manager picks may
    // raise the sale mark; monthly and yearly passes count whatever their Sku.
    Ptr<InAppProductInfo> lifetime = productManager->GetLifetimeSubscriptionProduct();
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts()) {
      const bool counts = IsGoldPass(*product, wire::SubscriptionSubType::GOLD_PASS_MONTH) ||
                          IsGoldPass(*product, wire::SubscriptionSubType::GOLD_PASS_YEAR) ||
                          (IsGoldPass(*product, wire::SubscriptionSubType::GOLD_PASS_LIFETIME) &&
                           lifetime && product->Sku == lifetime->Sku);
      // A sale counts only if IsVipOnly with false also agrees. PurchaseSubscription uses that
      // same call to tell a reached VIP level from one not reached, so an inactive VIP status does
      // not hide the mark here.
      if (counts && productManager->IsOnSale(*product) &&
          productManager->IsVipOnly(*product, false)) {
        sale = true;
        break;
      }
    }
  }
  SetShown(saleMarker, sale);
  button->SetInteractable(true);
}

// Looks the product up and hands over to the overload below. With no product manager or no such
// pass that overload gets null and hides the tile.
void ProductTileSubscription::InitSpecificType(wire::SubscriptionSubType subType,
                                               Callback<> afterPurchase) {
  // Needed before the next line, which already reads productManager.
  DependencyInjector::InjectObject(*this);
  InitSpecificType(productManager ? productManager->GetSubscriptionInApp(subType) : nullptr,
                   std::move(afterPurchase));
}

void ProductTileSubscription::InitSpecificType(const Ptr<InAppProductInfo>& product,
                                               Callback<> afterPurchase) {
  DependencyInjector::InjectObject(*this);
  generic_ = false;
  // Both are stored before the record is tested, so a press always acts on the latest call's
  // product and never on one left from an earlier call.
  product_ = product;
  afterPurchase_ = std::move(afterPurchase);
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  if (!record) {
    Log::Warning("No in app subsctiption");
    GameObject()->SetActive(false);
    return;
  }
  SetShown(genericViewRoot, false);
  SetShown(detailedViewRoot, true);
  const wire::SubscriptionSubType subType = record->SubscriptionSubType();
  // A sub-type missing from the map keeps the template's colour. The lifetime and custom passes
  // share one colour.
  auto colour = typeColorMap.find(subType);
  if (colour != typeColorMap.end()) highlighImage->SetColor(colour->second);
  if (spriteManager && background)
    if (Ptr<UiSprite> picture = spriteManager->GetSubscriptionBackground(subType))
      picture->ApplyTo(background.get());
  // A lifetime pass has no end, so it shows a fixed phrase for its days and, further down, no
  // total.
  const bool lifetime = subType == wire::SubscriptionSubType::GOLD_PASS_LIFETIME;
  SetText(numberOfDays, lifetime ? Localize("labelInifiniteSubscription")
                                 : DaysLabel(record->SubscriptionTerm()));
  // True from IsVipOnly means the player may buy the product now, despite the method's name.
  // Without a product manager the tile counts as available and shows its price.
  const bool available = !productManager || productManager->IsVipOnly(*product, true);
  SetShown(vipMarker, !available);
  SetShown(saleMarker, available);
  // The record's TotalAmount is what the pass pays in one day; the sum over the whole term is
  // worked out below.
  SetGold(amountPerDayTxt, record->TotalAmount());
  SetShown(totalAmount, !lifetime);
  // Daily amount times days: 50 a day for 30 days shows 1500. The multiplication is done in 64
  // bits and narrowed afterwards, because SetGold takes a 32-bit amount.
  if (!lifetime)
    SetGold(totalAmount, static_cast<int32_t>(static_cast<int64_t>(record->TotalAmount()) *
                                              record->SubscriptionTerm()));
  SetShown(footerOldPriceText, false);
  if (available) {
    SetText(footerMainText, StorePrice::Text(product.get()));
    // The twin is the product whose price goes into the old-price label. It alone decides the sale
    // mark of an available pass, overriding the value set above: with a twin both mark and old
    // price show, without one neither does.
    Ptr<InAppProductInfo> twin =
        productManager ? productManager->GetSaleProduct(*product) : nullptr;
    SetShown(footerOldPriceText, twin != nullptr);
    SetShown(saleMarker, twin != nullptr);
    if (twin) SetText(footerOldPriceText, StorePrice::Text(twin.get()));
  } else {
    SetText(footerMainText, Localize("labelPremiumStoreVipProductNotAvailable"));
  }
  // The points row needs at least one point and an active VIP configuration. The text is written
  // either way, which does no harm while its root is hidden.
  const int32_t points = vipManager ? vipManager->GetVipPoints(record) : 0;
  SetShown(vipPointsRoot, points >= 1 && vipManager && vipManager->IsVipConfigActive());
  SetText(vipPointsTxt, std::to_string(points));
  button->SetInteractable(true);
}

// The button is switched off last because InitSpecificType ends by switching it on; in the other
// order the tile would take presses.
void ProductTileSubscription::InitViewOnly(const Ptr<InAppProductInfo>& product) {
  InitSpecificType(product, {});
  button->SetInteractable(false);
}

// The checks run from the licence to the VIP rule, and the first that fails shows its message and
// ends the call, so the player sees one reason at a time. A product without a record is ignored
// silently.
void ProductTileSubscription::PurchaseSubscription(const Ptr<InAppProductInfo>& product,
                                                   Callback<> afterPurchase) {
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  if (!record) return;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Licences are compared by their numeric order: with 5 required, a player at 4 is stopped and
  // told "5", while one at 5 passes. Without a loaded profile this check is skipped.
  if (record->HasRequiredLicense() && profile && profile->License() < record->RequiredLicense()) {
    if (tickersManager)
      tickersManager->ShowMessage(
          "labelPurchaseAvailableAfter",
          {std::to_string(static_cast<int32_t>(record->RequiredLicense()))});
    return;
  }
  // The second argument separates two cases. Failing with true but passing with false means the
  // level is reached and the status is not active; failing both means the level itself is missing.
  // Each has its own message.
  if (record->VipOnly() && productManager && !productManager->IsVipOnly(*product, true)) {
    if (tickersManager)
      tickersManager->ShowMessage(productManager->IsVipOnly(*product, false)
                                      ? "labelPremiumStoreVipLevelAchivedStatusNotActive"
                                      : "labelPremiumStoreVipLevelNotAchived");
    return;
  }
  // The phone's store sells the pass; this computer has none, so nothing is charged or given
  // and `afterPurchase` does not run.
  (void)afterPurchase;
  if (tickersManager) tickersManager->ShowMessage("labelShopStoreOnly");
}

// ---- SubscriptionsStatusTileWide ----

void SubscriptionsStatusTileWide::Awake() {
  DependencyInjector::InjectObject(*this);
}

void SubscriptionsStatusTileWide::Init() {
  DependencyInjector::InjectObject(*this);
  UpdateTile();
}

// Without the manager the labels keep what they had. The call to take a plan is hidden for a
// holder, so its text is only written when it will be seen.
void SubscriptionsStatusTileWide::UpdateTile() {
  if (!subscriptionsManager) return;
  SetGold(amountPerDayValue, subscriptionsManager->PremiumAmountReward());
  const bool holdsOne = subscriptionsManager->HasActiveSubscriptionInProfile();
  SetShown(activateText, !holdsOne);
  if (!holdsOne) SetText(activateText, Localize("labelSubscriptionBannerHeader"));
}

// UpdateTile does not touch the button, so the tile stays locked until someone calls EnableButton
// with true.
void SubscriptionsStatusTileWide::InitLocked() {
  EnableButton(false);
  ShowLoading();
}

void SubscriptionsStatusTileWide::ShowLoading() {
  SetShown(loadingGo, true);
  EnableButton(false);
}

void SubscriptionsStatusTileWide::OpenSubscriptions() {
  DependencyInjector::InjectObject(*this);
  if (subscriptionsManager) subscriptionsManager->OpenSubscriptionPopupScreen();
}

void SubscriptionsStatusTileWide::EnableButton(bool enabled) {
  button->SetInteractable(enabled);
}

// ---- SubscriptionStatusTileWide ----

void SubscriptionStatusTileWide::Awake() {
  DependencyInjector::InjectObject(*this);
}

void SubscriptionStatusTileWide::Init(wire::SubscriptionType type) {
  DependencyInjector::InjectObject(*this);
  // Must be set before UpdateTile, which chooses between the VIP and the gold-pass view by it.
  tileType = type;
  if (uiAssetManager && background)
    if (Ptr<UiSprite> picture = uiAssetManager->LoadSprite(
            type == wire::SubscriptionType::VIP_STATUS ? "PremiumShop/Wide-VipTime"
                                                       : "PremiumShop/Wide-Subscription",
            true))
      picture->ApplyTo(background.get());
  // The tile starts as information only. A screen that wants presses has to enable the button
  // after Init, since another Init switches it off again.
  EnableButton(false);
  UpdateTile();
}

void SubscriptionStatusTileWide::EnableButton(bool enabled) {
  button->SetInteractable(enabled);
}

// Any type other than VIP_STATUS gets the gold-pass view, matching the background choice in Init.
void SubscriptionStatusTileWide::UpdateTile() {
  if (tileType == wire::SubscriptionType::VIP_STATUS)
    UpdateVip();
  else
    UpdateGoldPass();
}

// Three outcomes: a running pass shows its timer and daily amount; with none running, a yearly
// pass in the catalogue is advertised with its own daily amount; with neither, the whole tile is
// hidden.
void SubscriptionStatusTileWide::UpdateGoldPass() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::Subscription> active =
      profile ? profile->GetActiveSubscription(ServerNow(settings.get())) : nullptr;
  Timer* timer = subscriptionTimer.get();
  if (timer) timer->GameObject()->SetActive(active != nullptr);
  SetText(activateText, Localize(active ? "labelGPActive" : "labelSubscriptionActivateNow"));
  if (active) {
    // An earlier update may have hidden the tile, so a pass that has started since must bring it
    // back.
    GameObject()->SetActive(true);
    if (timer) {
      // An expiry of -1 marks a lifetime pass, which has nothing to count down. The timer is
      // stopped first and its label written afterwards, so the lifetime words are the last thing
      // set.
      if (active->TimeExpire() == -1) {
        timer->StopAndClear();
        if (timer->text) timer->text->SetText(Localize("PurchaseProduct_stv.gold.lifetime.pass_2"));
      } else {
        timer->Init(active->TimeExpire(), {}, "", "");
      }
    }
    SetShown(amountPerDayRoot, true);
    SetGold(amountPerDayValue, active->PremiumAmountReward());
    return;
  }
  // Hidden first and shown again only if a yearly pass turns up below, so every path without an
  // offer ends hidden.
  GameObject()->SetActive(false);
  SetText(amountPerDayValue, "");
  Ptr<InAppProductInfo> yearly =
      productManager
          ? productManager->GetSubscriptionInApp(wire::SubscriptionSubType::GOLD_PASS_YEAR)
          : nullptr;
  if (yearly && yearly->Product) {
    GameObject()->SetActive(true);
    SetShown(amountPerDayRoot, true);
    SetGold(amountPerDayValue, yearly->Product->TotalAmount());
  }
}

void SubscriptionStatusTileWide::UpdateVip() {
  SetShown(amountPerDayRoot, false);
  // Without a VIP manager the end is -1, which the current time, 0 at the least without settings,
  // is not below, so the status reads as inactive.
  const int64_t end = vipManager ? vipManager->GetVipStatusActiveIntervalEnds() : -1;
  // The comparison is strict: at the very moment of the end the status no longer counts as
  // running.
  const bool running = ServerNow(settings.get()) < end;
  SetText(activateText, Localize(running ? "labelGPActive" : "labelVipStatusInactive"));
  subscriptionTimer->GameObject()->SetActive(running);
  if (running) subscriptionTimer->Init(static_cast<int32_t>(end), {}, "", "");
}

void SubscriptionStatusTileWide::OpenSubscriptionsList() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<wire::Subscription> active =
      profile ? profile->GetActiveSubscription(ServerNow(settings.get())) : nullptr;
  // Without a product manager this is false for each type, so yearlyOnly is false too and only a
  // lifetime pass can keep the list from opening.
  auto has = [this](wire::SubscriptionSubType type) {
    return productManager && productManager->GetSubscriptionInApp(type) != nullptr;
  };
  const bool yearlyOnly = has(wire::SubscriptionSubType::GOLD_PASS_YEAR) &&
                          !has(wire::SubscriptionSubType::GOLD_PASS_MONTH) &&
                          !has(wire::SubscriptionSubType::GOLD_PASS_LIFETIME);
  // A running monthly pass still opens the list when the catalogue has monthly and yearly passes,
  // as there is something else to choose. If yearly is all it has, the ticker answers instead.
  if (active && (active->TimeExpire() == -1 || yearlyOnly)) {
    if (tickersManager)
      tickersManager->ShowLocalizedMessage(Localize("labelGPAlreadyActiveTicker"));
    return;
  }
  if (uiManager) GoldPassList::Open(*uiManager);
}

// ---- ProductTileVipTime ----

void ProductTileVipTime::Awake() {
  DependencyInjector::InjectObject(*this);
}

// Empty until an Init call has set it, and a press then does nothing. Each completed Init replaces
// the action of the one before.
void ProductTileVipTime::OnClicked() {
  if (onClick_) onClick_();
}

void ProductTileVipTime::InitGenericView() {
  DependencyInjector::InjectObject(*this);
  SetShown(header, false);
  SetShown(genericViewRoot, true);
  SetShown(detailedViewRoot, false);
  SetText(footerMainText, Localize("labelLeaderboardShowMore"));
  footerMainText->SetColor(UiColor(0xFFFFFFFFu));
  SetShown(footerOldPriceText, false);
  bool sale = false;
  // One VIP-time product on sale is enough, whether or not this player may buy it; the gold-pass
  // entry tile also asks the VIP rule.
  if (productManager)
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts())
      if (product->Product && product->Product->HasSubscriptionType() &&
          product->Product->SubscriptionType() == wire::SubscriptionType::VIP_STATUS &&
          productManager->IsOnSale(*product))
        sale = true;
  SetShown(saleMarker, sale);
  // The bare `this` is fine here because the function is kept in the tile's own private member and
  // goes away with it.
  onClick_ = [this] {
    if (uiManager) ProductListVipTime::Open(*uiManager);
  };
}

void ProductTileVipTime::InitInApp(const Ptr<InAppProductInfo>& product, Callback<> afterPurchase) {
  DependencyInjector::InjectObject(*this);
  const wire::PurchaseProduct* record = product ? product->Product.get() : nullptr;
  // A missing record leaves the view and the stored action as they were; unlike the pass tile,
  // this one does not hide itself.
  if (!record) return;
  SetShown(header, true);
  SetShown(genericViewRoot, false);
  SetShown(detailedViewRoot, true);
  SetText(numberOfDays, DaysLabel(record->SubscriptionTerm()));
  SetShown(footerOldPriceText, false);
  const bool available = !productManager || productManager->IsVipOnly(*product, true);
  if (available) {
    SetText(footerMainText, StorePrice::Text(product.get()));
    footerMainText->SetColor(UiColor(0xFFFFFFFFu));
    // As on the pass tile, a twin supplies the old price, but the sale marker is left alone here.
    Ptr<InAppProductInfo> twin =
        productManager ? productManager->GetSaleProduct(*product) : nullptr;
    SetShown(footerOldPriceText, twin != nullptr);
    if (twin) SetText(footerOldPriceText, StorePrice::Text(twin.get()));
  } else {
    SetText(footerMainText, Localize("labelPremiumStoreVipProductNotAvailable"));
  }
  const int32_t points = vipManager ? vipManager->GetVipPoints(record) : 0;
  SetShown(vipPointsRoot, points >= 1 && vipManager && vipManager->IsVipConfigActive());
  SetText(vipPointsValue, std::to_string(points));
  // The phone's store sells it: nothing is charged here and `afterPurchase` does not run.
  (void)afterPurchase;
  onClick_ = [this] {
    if (tickersManager) tickersManager->ShowMessage("labelShopStoreOnly");
  };
}

void ProductTileVipTime::InitStatusPurchase(const Ptr<wire::VipStatusPurchase>& purchase,
                                            Callback<> afterPurchase) {
  DependencyInjector::InjectObject(*this);
  if (!purchase) return;
  SetShown(header, true);
  SetShown(genericViewRoot, false);
  SetShown(detailedViewRoot, true);
  // The manager's price is preferred and may differ from the Gold in the purchase record, which
  // serves only when there is no manager.
  const int32_t gold =
      vipManager ? vipManager->GetVipStatusPurchasePrice(purchase) : purchase->Gold();
  if (PriceChecks::IsForSale(gold))
    SetGold(footerMainText, gold);
  else
    SetText(footerMainText, PriceLabels::NotForSale());
  SetText(numberOfDays, DaysLabel(purchase->Days()));
  SetShown(vipPointsRoot, false);
  SetShown(footerOldPriceText, false);
  // The purchase and the callback are captured by value, so the press still has them after the
  // caller's copies are gone.
  onClick_ = [this, purchase, afterPurchase] {
    if (!vipManager) return;
    // Held as a Ref and tested again in the reply: if the manager is gone by then the popup is
    // skipped, yet `afterPurchase` still fires. On success the progress popup is requested before
    // `afterPurchase`; a refusal fires `afterPurchase` alone.
    Ref<VipManager> vip = vipManager.get();
    vipManager->PurchaseVipStatusForGold(purchase,
                                         {{this,
                                           [vip, afterPurchase] {
                                             if (VipManager* v = vip.get())
                                               v->ShowVipProgressPopup({});
                                             afterPurchase.Fire();
                                           }}},
                                         {{this, [afterPurchase] { afterPurchase.Fire(); }}});
  };
}

// ---- ProductListVipTime ----

ProductListPopupScreen* ProductListVipTime::Open(UIManager& uiManager) {
  auto* popup = uiManager.Open<ProductListPopupScreen>();
  if (!popup) return nullptr;
  // The list component sits on the popup's own object and so shares its lifetime. If it cannot be
  // added, the popup is still returned, just not filled by it.
  Ptr<ProductListVipTime> list = popup->GameObject()->AddComponent<ProductListVipTime>();
  if (list) list->Init(popup);
  return popup;
}

void ProductListVipTime::Init(ProductListPopupScreen* popup) {
  DependencyInjector::InjectObject(*this);
  // Kept for UpdateStatusTile, which runs later from a tile's purchase callback.
  container = popup;
  if (!popup) return;
  ::SnapList* list = popup->SnapList.get();
  UiRect* content = list ? list->ContentRoot() : nullptr;
  // Without these the tiles are left out, but the tips and the status tile below are still set up.
  if (content && tileLoader && productManager) {
    std::vector<Ptr<InAppProductInfo>> products;
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts())
      if (product->Product && product->Product->HasSubscriptionType() &&
          product->Product->SubscriptionType() == wire::SubscriptionType::VIP_STATUS)
        products.push_back(product);
    // Shortest first; equal terms keep the catalogue's order.
    SortByKey(products,
              [](const Ptr<InAppProductInfo>& p) { return p->Product->SubscriptionTerm(); });
    for (const Ptr<InAppProductInfo>& product : products)
      if (ProductTileVipTime* tile = tileLoader->LoadVipTime(content->GameObject()))
        tile->InitInApp(product, {{this, &ProductListVipTime::UpdateStatusTile}});
    const Ptr<wire::VipConfig> config = vipManager ? vipManager->VipConfig() : nullptr;
    // VIP status for premium funds is only a fallback: it is listed when the catalogue has no
    // VIP-time product at all and the configuration offers such purchases, so the two kinds never
    // mix in one list.
    if (products.empty() && vipManager && vipManager->IsVipStatusPurchaseActive() && config &&
        config->VipStatusPurchase() && config->VipStatusPurchase()->Purchases()) {
      // Empty entries are dropped before sorting, because the sort key reads Days from each one.
      std::vector<Ptr<wire::VipStatusPurchase>> purchases;
      for (const Ptr<wire::VipStatusPurchase>& p : *config->VipStatusPurchase()->Purchases())
        if (p) purchases.push_back(p);
      SortByKey(purchases, [](const Ptr<wire::VipStatusPurchase>& p) { return p->Days(); });
      for (const Ptr<wire::VipStatusPurchase>& purchase : purchases)
        if (ProductTileVipTime* tile = tileLoader->LoadVipTime(content->GameObject()))
          tile->InitStatusPurchase(purchase, {{this, &ProductListVipTime::UpdateStatusTile}});
    }
    // The keys start on the close button: each tile spends gold at a press, so a Return that
    // carried on from the popups before must not land on one. An arrow moves to the tiles.
    list->Align(false);
  }
  if (UiText* tips = popup->Tips.get()) tips->SetText(Localize("labelSubscriptionInfo"));
  if (SubscriptionStatusTileWide* status = popup->StatusTile.get())
    status->Init(wire::SubscriptionType::VIP_STATUS);
}

// Given to the tiles as their `afterPurchase`, so the time left on top follows a purchase made in
// the list. The popup is looked up through a Ref and may be gone by then.
void ProductListVipTime::UpdateStatusTile() {
  if (ProductListPopupScreen* popup = container.get())
    if (SubscriptionStatusTileWide* status = popup->StatusTile.get()) status->UpdateTile();
}

// ---- GoldPassList ----

ProductListPopupScreen* GoldPassList::Open(UIManager& uiManager) {
  auto* popup = uiManager.Open<ProductListPopupScreen>();
  if (!popup) return nullptr;
  // The popup's tileLoader is read a few lines down, so its services have to be in place now.
  DependencyInjector::InjectObject(*popup);
  ::SnapList* list = popup->SnapList.get();
  UiRect* content = list ? list->ContentRoot() : nullptr;
  if (popup->tileLoader && content) {
    for (wire::SubscriptionSubType type :
         {wire::SubscriptionSubType::GOLD_PASS_MONTH, wire::SubscriptionSubType::GOLD_PASS_YEAR,
          wire::SubscriptionSubType::GOLD_PASS_LIFETIME}) {
      // This is a free function with no injected members, so it resolves the service itself. If
      // there is none, each pass gets the unavailable cover.
      auto products = DependencyInjector::Resolve<ProductManager>();
      Ptr<InAppProductInfo> product = products ? products->GetSubscriptionInApp(type) : nullptr;
      if (!product) {
        // The cover takes the missing pass's place, which keeps the order of month, year,
        // lifetime.
        popup->tileLoader->LoadUnavailableOverlay(content->GameObject());
        continue;
      }
      if (ProductTileSubscription* tile =
              popup->tileLoader->LoadSubscription(content->GameObject()))
        tile->InitSpecificType(product, {});
    }
    // Comes after the loop so that the list is aligned with its tiles already in it.
    list->Align(false);
  }
  if (UiText* tips = popup->Tips.get()) tips->SetText(Localize("labelSubscriptionInfo"));
  // Init leaves the status tile's button off, so above this list it only informs.
  if (SubscriptionStatusTileWide* status = popup->StatusTile.get())
    status->Init(wire::SubscriptionType::GOLD_PASS);
  return popup;
}
