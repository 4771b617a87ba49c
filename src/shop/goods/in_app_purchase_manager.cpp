/*
 * Carries a purchase from a popup's good to the end of its celebration, and keeps a cached list of
 * the profile's store products. PurchaseV2 locks input and checks the price, Notify announces the
 * purchase, StartPurchaseGood sends it, and ShowCelebrationPopup leads on to the car selection,
 * the rewards and finally OnSuccess. These steps share one PurchasingGoodConfig, which holds the
 * input lock, the callbacks and the wallet sampled before paying. Once the lock is taken, a
 * failure releases it before OnFailure fires. Only goods without a store id reach the server;
 * other products end in FailWithoutStore.
 */
#include "shop/goods/in_app_purchase_manager.h"

#include <algorithm>
#include <utility>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "lobby/lobby_manager.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/failure_text.h"
#include "net/requests/common_requests.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "services/analytics/analytics.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "ui/device_services.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CurrencyType.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/License.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseNotifyRequestV2.h"
#include "wire/PurchaseNotifyResponseV2.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/PurchaseResponseV2.h"
#include "wire/PurchaseTransaction.h"
#include "wire/SpecialOffer.h"
#include "wire/UniqueGoodType.h"

REFLECT(InAppProductInfo, Object);
REFLECT(InAppPurchaseManager, Object);
SERVICE(InAppPurchaseManager)

InAppProductInfo::InAppProductInfo() = default;
// withSku copies the store id from the good's price. PopupPurchase passes false, because
// IsGoodPurchase turns away a product that has a store id, even when its good is set.
InAppProductInfo::InAppProductInfo(Ptr<wire::PurchaseGood> good, bool withSku)
    : Good(std::move(good)) {
  if (withSku && Good && Good->Price()) Sku = Good->Price()->Sku();
}
// Only the store id and title are taken from base. A Good set on base is not carried over, so a
// descriptor built here is a store product and not something IsGoodPurchase accepts.
InAppProductInfo::InAppProductInfo(const InAppProductInfo& base, Ptr<wire::PurchaseProduct> product,
                                   Ptr<Map<wire::License, int32_t>> cashMultiplier)
    : Product(std::move(product)),
      Sku(base.Sku),
      Title(base.Title),
      CashMultiplier(std::move(cashMultiplier)) {}
InAppProductInfo::~InAppProductInfo() = default;

// The product's id wins over the good's; the result is empty when neither is set.
std::string InAppProductInfo::ServerId() const {
  if (Product) return Product->Id();
  return Good ? Good->Id() : std::string();
}
bool InAppProductInfo::IsSpecial() const {
  return Product && Product->Special();
}
bool InAppProductInfo::IsFeatured() const {
  return Product && Product->Featured();
}
bool InAppProductInfo::IsSubscription() const {
  return Product && Product->HasSubscriptionType();
}
bool InAppProductInfo::IsSubscriptionV2() const {
  return Product && Product->HasSubscriptionTypeV2();
}
// A gold product with a subscription type does not count as gold currency. The cash test below
// makes no such exception.
bool InAppProductInfo::IsGoldCurrency() const {
  return Product && Product->CurrencyType() == wire::CurrencyType::GOLD &&
         Product->BaseAmount() >= 1 && !Product->HasSubscriptionType();
}
bool InAppProductInfo::IsCashCurrency() const {
  return Product && Product->CurrencyType() == wire::CurrencyType::CASH &&
         Product->BaseAmount() > 0;
}
wire::PurchaseProductBadge InAppProductInfo::Badge() const {
  return Product ? Product->Badge() : wire::PurchaseProductBadge::NONE;
}
wire::UniqueGoodType InAppProductInfo::UniqueGoodType() const {
  return Product ? Product->UniqueGoodType() : wire::UniqueGoodType::NONE;
}
std::string InAppProductInfo::LocalizedTitle() const {
  if (!Product) {
    Log::Warning("IAP. product has no thrift" + ToString());
    return {};
  }
  // A title sent with the product wins over the localized one. Without it the key is built from
  // the id, so an id of "gold_1" looks up "PurchaseProduct_gold_1".
  if (!Product->Title().empty()) return Product->Title();
  return Localize("PurchaseProduct_" + Product->Id());
}
std::string InAppProductInfo::LocalizedBadge() const {
  if (!Product) return {};
  switch (Product->Badge()) {
    case wire::PurchaseProductBadge::MOST_POPULAR:
      return Localize("labelMostPopular");
    case wire::PurchaseProductBadge::BEST_VALUE:
      return Localize("labelBestValue");
    default:
      // Any badge without a fixed label of its own, NONE included, shows the title that came with
      // the product.
      return Product->BadgeTitle();
  }
}
// The amount comes back unchanged when the product does not use the multiplier, when there is no
// multiplier table, or when the table has no entry for the player's licence. With an entry of 3,
// an amount of 1000 becomes 3000.
int32_t InAppProductInfo::Multiplied(const Profile& profile, int32_t amount) const {
  if (!Product || !Product->UseCashMultiplier() || !CashMultiplier) return amount;
  const auto* factor = CashMultiplier->Find(profile.License());
  return factor ? amount * *factor : amount;
}
int32_t InAppProductInfo::GetBaseAmount(const Profile& profile) const {
  return Product ? Multiplied(profile, Product->BaseAmount()) : 0;
}
int32_t InAppProductInfo::GetBonusAmount(const Profile& profile) const {
  if (!Product) return 0;
  const int32_t vip = DependencyInjector::Resolve<VipManager>()->GetInAppBonus(*Product);
  // The VIP bonus is added before multiplying, so the licence factor raises it too: a VIP bonus of
  // 50 and a product bonus of 100 with a factor of 3 give 450, not 350.
  return Multiplied(profile, vip + Product->BonusAmount());
}

InAppProductInfo::PrePurchaseState::PrePurchaseState() = default;
InAppProductInfo::PrePurchaseState::PrePurchaseState(const PrePurchaseState&) = default;
InAppProductInfo::PrePurchaseState& InAppProductInfo::PrePurchaseState::operator=(
    const PrePurchaseState&) = default;
InAppProductInfo::PrePurchaseState::~PrePurchaseState() = default;

// Works the amounts out at once and stores them as plain numbers, so a later change of licence or
// VIP state does not alter the sample. For a good without a store product both amounts are 0, and
// without a profile the wallet is a newly made price.
InAppProductInfo::PrePurchaseState InAppProductInfo::PrePurchaseState::SampleV2(
    const Settings& settings, Ptr<InAppProductInfo> product) {
  PrePurchaseState state;
  const auto& profile = settings.Profile();
  state.Wallet = profile ? profile->WalletSample() : New<wire::Price>();
  if (product && profile) {
    state.ProductBaseAmount = product->GetBaseAmount(*profile);
    state.ProductBonusAmount = product->GetBonusAmount(*profile);
  }
  if (product)
    state.VipPoints =
        DependencyInjector::Resolve<VipManager>()->GetVipPoints(product->Product.get());
  // The move has to come last, since the lines above still read product.
  state.Product = std::move(product);
  return state;
}

InAppProductInfo::PrePurchaseState InAppProductInfo::PrePurchaseState::Sample(
    const Settings& settings, Ptr<InAppProductInfo> product,
    const Ptr<wire::SpecialOffer>& specialOffer) {
  PrePurchaseState state = SampleV2(settings, std::move(product));
  // The state gets its own copy of the offer, so later changes to the caller's object do not reach
  // the sample.
  if (specialOffer) state.SpecialOffer = wire::Clone(specialOffer);
  return state;
}

std::string InAppProductInfo::ToString() const {
  return "[InAppProductInfo: Product=" + (Product ? Product->ToString() : std::string()) +
         ", ProductId=" + Sku + ", Title=" + Title + "]";
}

InAppPurchaseManager::InAppPurchaseManager() = default;
InAppPurchaseManager::~InAppPurchaseManager() = default;

void InAppPurchaseManager::Release(PurchasingGoodConfig& config) {
  // The handle stays in the config after unlocking. Code that wants to know whether input is still
  // locked must therefore ask IsValid, as Notify does, and not just test for null.
  if (config.InputLock) config.InputLock->Unlock();
}

void InAppPurchaseManager::InitializeStore(Callback<> onDone) {
  if (StoreInitialized()) {
    onDone.Fire();
    return;
  }
  InvalidateProductCache();
  Log::Info("InitializeStore");
}

void InAppPurchaseManager::PostConstruct() {
  applicationEventDispatcher->OnLanguageChange +=
      {this, &InAppPurchaseManager::InvalidateProductCache};
}

void InAppPurchaseManager::Dispose() {
  // Must name the same object and method that PostConstruct subscribed. If the subscription
  // stayed, the dispatcher would go on calling this manager after its disposal.
  if (applicationEventDispatcher)
    applicationEventDispatcher->OnLanguageChange -=
        {this, &InAppPurchaseManager::InvalidateProductCache};
}

void InAppPurchaseManager::InvalidateProductCache() {
  productCache_ = nullptr;
  productCacheIds_.clear();
}

// The cache is keyed by the sorted product ids, so a catalogue that lists b, a after a, b still
// returns the list already built, in its earlier order. The result is never null: without a
// profile or catalogue it is an empty list, which FindProductDescriptor relies on when it
// dereferences it unchecked.
Ptr<List<Ptr<InAppProductInfo>>> InAppPurchaseManager::GetProductDescriptors() {
  auto products = GetProfileProducts();
  std::vector<std::string> ids;
  if (products)
    for (const auto& product : *products)
      if (product) ids.push_back(product->Id());
  std::sort(ids.begin(), ids.end());
  if (productCache_ && ids == productCacheIds_) return productCache_;
  // A new list is made instead of clearing the old one, so a caller still holding the earlier list
  // does not see it change underneath.
  productCache_ = New<List<Ptr<InAppProductInfo>>>();
  productCacheIds_ = std::move(ids);
  if (!products) return productCache_;
  // Safe to dereference here: GetProfileProducts returns a list only when both the profile and its
  // catalogue exist.
  const auto& catalogue = settings->Profile()->PurchaseProducts;
  for (const auto& product : *products) {
    if (!product) continue;
    // The store would name the product; without one the catalogue's store id stands.
    InAppProductInfo base;
    base.Sku = product->Sku();
    productCache_->Add(New<InAppProductInfo>(base, product, catalogue->CashMultiplier()));
  }
  return productCache_;
}

Ptr<InAppProductInfo> InAppPurchaseManager::FindProductDescriptor(const std::string& productId) {
  // The call returns a temporary pointer, which may end before the loop does; productCache_ is
  // what keeps the list alive meanwhile. If the loop body invalidated the cache, that would no
  // longer hold. When an id is listed twice, the first entry wins.
  for (const auto& descriptor : *GetProductDescriptors())
    if (descriptor && descriptor->Product && descriptor->Product->Id() == productId)
      return descriptor;
  return nullptr;
}

namespace {

// The good as the server booked it in the purchase's answer: the transaction of the good bought,
// else the first that names a good; null when the answer names none.
Ptr<wire::PurchaseGood> GrantedGood(const wire::PurchaseResponseV2* response,
                                    const std::string& boughtId) {
  if (!response || !response->Transactions()) return nullptr;
  Ptr<wire::PurchaseGood> first;
  for (const Ptr<wire::PurchaseTransaction>& transaction : *response->Transactions()) {
    const Ptr<wire::PurchaseGood>& good = transaction ? transaction->Good() : nullptr;
    if (!good) continue;
    if (good->Id() == boughtId) return good;
    // Remembered only as a fallback. If "b" was bought and the transactions name "a" and "b", the
    // loop returns "b"; if they name "a" and "c", the result is "a".
    if (!first) first = good;
  }
  return first;
}

}  // namespace

void InAppPurchaseManager::PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config) {
  // A null config is dropped silently, as there are no callbacks to fire.
  if (!config) return;
  lastPurchasingGoodConfig_ = config;
  Log::InfoFormat("From {0}: {1}", std::string(wire::EnumName(config->Source)),
                  config->Product ? config->Product->ToString() : std::string());
  // Input stays locked across the memory clean-up, the notification and the purchase request.
  // Every way out from here on must go through Release, or the player is left with a screen that
  // takes no input.
  if (uiManager) config->InputLock = uiManager->LockInput();
  // A good the server priced so that it cannot be sold is never announced nor bought, whoever
  // offers it.
  if (IsGoodPurchase(*config) && !PriceChecks::IsForSale(config->Product->Good->Price().get())) {
    DependencyInjector::Resolve<PriceManager>()->RefuseImpossibleGood(
        config->Product->Good->Price().get());
    // The lock goes before the callback runs, since a failure handler may bring a screen back for
    // another try, as PurchasingEmojiPackScreen does.
    Release(*config);
    config->OnFailure.Fire();
    return;
  }
  // The purchase continues from the cleaner's callback. The captured shared_ptr keeps the config
  // alive until then, even if the caller has let go of it.
  memoryCleaner->CleanMemory({{Keep{this}, [this, config] {
                                 if (IsGoodPurchase(*config))
                                   Notify(config);
                                 else
                                   // Announcing it would tell the server of a purchase that
                                   // cannot happen here.
                                   FailWithoutStore(*config);
                               }}});
}

// A true result also vouches that Product and its Good are set; the price check in PurchaseV2 and
// all of StartPurchaseGood dereference them on that ground.
bool InAppPurchaseManager::IsGoodPurchase(const PurchasingGoodConfig& config) {
  return config.Product && !config.Product->HasSku() && config.Product->HasGood();
}

void InAppPurchaseManager::FailWithoutStore(PurchasingGoodConfig& config) {
  // No store on this platform: products sold for real money cannot be bought here.
  Log::Warning("Purchase of a store product is not available here");
  Release(config);
  config.OnFailure.Fire();
}

void InAppPurchaseManager::Notify(const std::shared_ptr<PurchasingGoodConfig>& config) {
  auto request = New<wire::PurchaseNotifyRequestV2>();
  if (config->Product && config->Product->Good) request->SetGood(config->Product->Good);
  request->SetSource(config->Source);
  const auto& profile = settings->Profile();
  if (profile && profile->PlayerCars)
    if (auto car = profile->PlayerCars->CurrentCar()) request->SetPlayerCarId(car->Id());
  // A second answer to the same notification must not send the purchase, and so charge, twice.
  auto answered = std::make_shared<bool>(false);
  client->Send<wire::PurchaseNotifyResponseV2>(
      wire::Operation::PURCHASE_NOTIFY_V2, request,
      {{Keep{this},
        [this, config, answered](const Ptr<wire::PurchaseNotifyResponseV2>&) {
          // exchange returns the old value: the first answer reads false and goes on, a later one
          // reads true and stops. Success and failure handlers share the one flag through the
          // shared_ptr, so a failure that arrives after a success is dropped as well.
          if (std::exchange(*answered, true)) {
            Log::Warning("Purchase notification answered twice; the second answer is ignored");
            return;
          }
          // The lock may have ended while the answer was awaited. It is taken again only if it is
          // no longer valid, because the config keeps a single handle and overwriting a live one
          // would lose the means to release it.
          if ((!config->InputLock || !config->InputLock->IsValid()) && uiManager)
            config->InputLock = uiManager->LockInput();
          StartPurchase(config);
        }}},
      Client::FailureHandler{{Keep{this}, [config, answered](Failure f) {
                                if (std::exchange(*answered, true))
                                  return true;  // stale: nothing to show
                                Log::Warning("Purchase notification failed: " + FailureText(f));
                                Release(*config);
                                config->OnFailure.Fire();
                                return false;  // the error handler shows it as well
                              }}});
}

void InAppPurchaseManager::StartPurchase(const std::shared_ptr<PurchasingGoodConfig>& config) {
  // The test must come before StartPurchaseGood, which uses the product and its good without
  // checking them.
  if (IsGoodPurchase(*config))
    StartPurchaseGood(config);
  else
    FailWithoutStore(*config);
}

void InAppPurchaseManager::StartPurchaseGood(const std::shared_ptr<PurchasingGoodConfig>& config) {
  const auto& profile = settings->Profile();
  if (!profile) {
    // The profile was cleared while the purchase was announced (a sign-out, a reset): nobody is
    // left to pay, so nothing is bought.
    Log::Warning("No active profile for the purchase of " + config->Product->ServerId());
    Release(*config);
    config->OnFailure.Fire();
    return;
  }
  // -1 stands for no current car, in which case the request leaves the car out; an id of 0 would
  // still be sent.
  int64_t carId = -1;
  if (profile && profile->PlayerCars && profile->PlayerCars->Count() >= 1)
    if (auto car = profile->PlayerCars->CurrentCar()) carId = car->Id();
  auto request = New<wire::PurchaseRequestV2>();
  request->SetPlayerCarsVersion(profile->PlayerCars ? profile->PlayerCars->Version() : 0);
  request->SetProfileVersion(profile->Version());
  request->SetGood(config->Product->Good);
  if (config->PendingItemIds && !config->PendingItemIds->empty())
    request->SetPendingItemIds(config->PendingItemIds);
  if (carId >= 0) request->SetPlayerCarId(carId);
  // What the celebration counts from: the wallet once the notification's answer is applied.
  SamplePrePurchase(*config);
  if (config->Product->HasSku() && profile->CrossSessionData)
    profile->CrossSessionData->SetLastSkuPurchaseTime(
        static_cast<int32_t>(settings->CurrentServerTimestamp()));
  // Both balances are read before the request goes out, as the live profile may already have
  // changed when the answer arrives. Analytics gets the difference to the answer's profile: 500
  // before and 800 after reports 300, while 500 before and 420 after reports -80.
  const int32_t fundsBefore = profile->Funds();
  const int32_t premiumBefore = profile->PremiumFunds();
  DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
  parameters["source"] = std::string(wire::EnumName(config->Source));
  parameters["server_id"] = config->Product->ServerId();
  if (config->Product->HasSku()) parameters["sku"] = config->Product->Sku;
  if (config->Product->HasGood()) parameters["good"] = config->Product->Good->Id();
  const bool isPopup = config->Source == wire::PurchaseSource::Popup;
  // Exactly one of success and failure per purchase, however often it is answered.
  auto answered = std::make_shared<bool>(false);
  SendPurchaseRequestV2(
      request,
      {{Keep{this},
        [this, config, fundsBefore, premiumBefore, parameters,
         answered](const Ptr<wire::PurchaseResponseV2>& response) {
          if (std::exchange(*answered, true)) {
            Log::Warning("Purchase answered twice; the second answer is ignored");
            return;
          }
          Log::InfoFormat("Product purchase succeed {0}", config->Product->Sku);
          // Input has to be free before the celebration opens, or the player could not close it
          // and OnSuccess would not be reached.
          Release(*config);
          ShowCelebrationPopup(*config, GrantedGood(response.get(), config->Product->Good->Id()));
          // An answer without a profile, or no answer object at all, skips only the analytics; the
          // celebration has already been started by then.
          const auto& bought = response ? response->Profile() : nullptr;
          if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>(); bought)
            analytics->TrackEarnVirtualCurrency(
                "purchase", config->Product->Sku, bought->Funds() - fundsBefore,
                bought->PremiumFunds() - premiumBefore,
                {{"funds", fundsBefore}, {"premium_funds", premiumBefore}}, parameters);
        }}},
      Client::FailureHandler{{Keep{this},
                              [config, answered](Failure f) {
                                if (std::exchange(*answered, true))
                                  return true;  // stale: nothing to show
                                Log::Info("Purchase failed: " + FailureText(f));
                                Release(*config);
                                // FailureAs yields null for other kinds of failure, leaving the
                                // flag false. It is set before OnFailure fires so that the
                                // callback can already read it. The purchase still ends as a
                                // failure here, and it is up to the caller to treat an applied one
                                // as bought.
                                const auto* lost = FailureAs<AnswerLost>(f);
                                config->AppliedThoughAnswerLost =
                                    lost && lost->GetOutcome() == AnswerLost::Outcome::Applied;
                                config->OnFailure.Fire();
                                return false;
                              }}},
      isPopup);
}

void InAppPurchaseManager::SendPurchaseRequestV2(const Ptr<wire::PurchaseRequestV2>& request,
                                                 Callback<Ptr<wire::PurchaseResponseV2>> onSuccess,
                                                 Client::FailureHandler onFailure, bool isPopup) {
  const auto& profile = settings->Profile();
  // Sampled before sending, so the analytics call compares with the balances from before the
  // purchase and not with those the answer brings.
  const int32_t premiumBefore = profile ? profile->PremiumFunds() : 0;
  const int32_t fundsBefore = profile ? profile->Funds() : 0;
  client->Send<wire::PurchaseResponseV2>(
      wire::Operation::PURCHASE_V2, request,
      {{Keep{this},
        [onSuccess, isPopup, premiumBefore,
         fundsBefore](const Ptr<wire::PurchaseResponseV2>& response) {
          if (response)
            DependencyInjector::Resolve<Analytics>()->LogInAppPurchaseTransactions(
                response->Transactions(), isPopup, premiumBefore, fundsBefore);
          // Fires even when the response is null, so onSuccess must cope with a null response. The
          // transactions are logged first, ahead of the celebration.
          onSuccess.Fire(response);
        }}},
      std::move(onFailure));
}

void InAppPurchaseManager::ShowCelebrationPopup(const PurchasingGoodConfig& config,
                                                const Ptr<wire::PurchaseGood>& granted) {
  const Ptr<InAppProductInfo>& product = config.Product;
  // Copied because the celebration closes long after this call has returned. It fires last, once
  // the car selection and the reward popups are over.
  Callback<> onClosed = config.OnSuccess;
  bool hasGood = product && product->HasGood();
  int32_t car = 0;
  // The return value is not needed: car stays 0 when the good holds no car, and
  // CheckForCarPurchasedFromGood takes 0 as no car to select.
  if (hasGood) TryFindCar(*product->Good, car);
  // Turning the celebration off also skips the car selection and the reward popups, so OnSuccess
  // fires straight away.
  if (!config.ShowCelebrationPopup) {
    onClosed.Fire();
    return;
  }
  Log::InfoFormat("Product purchase succeed {0}", product ? product->Sku : std::string());
  auto goOn = [this, onClosed, hasGood, car] {
    CheckForCarPurchasedFromGood(
        {{Keep{this},
          [onClosed] {
            // The rewards the purchase may have settled: season results
            // first, then the car series and a real prize.
            DependencyInjector::Resolve<LobbyManager>()->ShowPopupsOnlyRewards(onClosed);
          }}},
        hasGood, car);
  };
  PurchaseCelebrationScreen* screen = nullptr;
  // A celebration screen that is already there is reused; a new one is opened only when none is
  // found.
  if (uiManager && !uiManager->TryGetScreen(screen))
    screen = uiManager->Open<PurchaseCelebrationScreen>();
  // With no screen there is no OnClosed to wait for, so the follow-up runs at once and the caller
  // still gets its OnSuccess.
  if (!screen) {
    goOn();
    return;
  }
  InAppProductInfo::PrePurchaseState before = config.PrePurchase;
  // The stored sample counts only if it was taken for this same product object; otherwise the
  // celebration would show amounts that belong to another purchase.
  if (!before.Product || before.Product != product)
    before = InAppProductInfo::PrePurchaseState::SampleV2(*settings, product);
  screen->Init(before, granted);
  screen->OnClosed += {Keep{this}, goOn};
}

void InAppPurchaseManager::SamplePrePurchase(PurchasingGoodConfig& config) {
  if (settings)
    config.PrePurchase = InAppProductInfo::PrePurchaseState::SampleV2(*settings, config.Product);
}

// The first prize that lists cars decides, and only its first car is taken: prizes of cash, cars
// 12 and 15, then car 20 give 12. If that first entry is null the result is still true, but with
// carId 0, so callers should test the id as well.
bool InAppPurchaseManager::TryFindCar(const wire::PurchaseGood& good, int32_t& carId) {
  carId = 0;
  if (!good.Prizes()) return false;
  for (const auto& goodPrize : *good.Prizes()) {
    const auto& prize = goodPrize ? goodPrize->Prize() : nullptr;
    if (!prize || !prize->PrizeCars() || prize->PrizeCars()->empty()) continue;
    const auto& first = (*prize->PrizeCars())[0];
    carId = first ? first->CarId() : 0;
    return true;
  }
  return false;
}

void InAppPurchaseManager::CheckForCarPurchasedFromGood(Callback<> onClosed, bool hasGood,
                                                        int32_t carId) {
  const auto& profile = settings->Profile();
  Ptr<PlayerCar> car;
  if (carId > 0 && hasGood && profile && profile->PlayerCars &&
      profile->PlayerCars->TryGetCarByStockIdLastBought(carId, car)) {
    // The new car is made current before the select request is sent; the call itself is given no
    // car.
    profile->PlayerCars->SetCurrentCar(car);
    CommonRequests::SendPlayerCarSelectRequest(
        {.OnSuccess = {{Keep{this},
                        [this, onClosed](Ptr<wire::PlayerCarSelectResponse>) {
                          OnCarSelectedSuccess(onClosed);
                        }}},
         .OnFailure = {{Keep{this}, [onClosed](Failure) { onClosed.Fire(); }}}});
    return;
  }
  onClosed.Fire();
}

void InAppPurchaseManager::OnCarSelectedSuccess(Callback<> onClosed) {
  // The shop's popup view is reset before onClosed, so the reset is done by the time the reward
  // popups start.
  if (shopScrollManager) shopScrollManager->ResetPopupViewWithLinkedCar();
  onClosed.Fire();
}

// Null means there is no profile or catalogue, while an empty list means a catalogue without
// products. Entries are copied as they come: null ones stay in and a product found in two lists
// appears twice, so callers check each entry.
Ptr<List<Ptr<wire::PurchaseProduct>>> InAppPurchaseManager::GetProfileProducts() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PurchaseProducts) return nullptr;
  auto all = New<List<Ptr<wire::PurchaseProduct>>>();
  const auto& catalogue = profile->PurchaseProducts;
  for (const auto& list :
       {catalogue->Products(), catalogue->FeaturedProducts(), catalogue->VipOnlyProducts()})
    if (list)
      for (const auto& product : *list) all->Add(product);
  return all;
}

// Special products that are also featured are left to ContainsSpecialFeaturedProducts, so one
// product never makes both functions true.
bool InAppPurchaseManager::ContainsSpecialProducts() const {
  auto products = GetProfileProducts();
  if (!products) return false;
  for (const auto& p : *products)
    if (p && p->Special() && !p->Featured()) return true;
  return false;
}

bool InAppPurchaseManager::ContainsSpecialFeaturedProducts() const {
  auto products = GetProfileProducts();
  if (!products) return false;
  for (const auto& p : *products)
    if (p && p->Special() && p->Featured()) return true;
  return false;
}

namespace InAppPurchasingMediator {

void Purchase(const std::shared_ptr<PurchasingGoodConfig>& config) {
  DependencyInjector::Resolve<InAppPurchaseManager>()->PurchaseV2(config);
}

Ptr<wire::PurchaseGood> GetUniqueGood(wire::UniqueGoodType goodType) {
  return DependencyInjector::Resolve<PurchaseGoodsStorage>()->GetUniqueGoodByType(goodType);
}

// A popup's purchase of the good; null when there is no good, after `failure` fired.
static std::shared_ptr<PurchasingGoodConfig> PopupPurchase(const Ptr<wire::PurchaseGood>& good,
                                                           Callback<> callback,
                                                           Callback<> failure) {
  if (!good) {
    failure.Fire();
    return nullptr;
  }
  auto config = std::make_shared<PurchasingGoodConfig>();
  config->Source = wire::PurchaseSource::Popup;
  // The good is passed without its store id, so it takes the in-game purchase path even if its
  // price names one.
  config->Product = New<InAppProductInfo>(good, false);
  config->OnSuccess = std::move(callback);
  config->OnFailure = std::move(failure);
  return config;
}

void PurchaseCommonGood(const Ptr<wire::PurchaseGood>& good, Callback<> callback,
                        Callback<> failure) {
  // For a null good the failure callback has already fired, before this function returns, and no
  // purchase starts.
  if (auto config = PopupPurchase(good, std::move(callback), std::move(failure))) Purchase(config);
}

void PurchaseGarageParts(const Ptr<List<int32_t>>& pendingItemIds, bool showCelebrationPopup,
                         Callback<> callback, Callback<> failure) {
  auto config = PopupPurchase(GetUniqueGood(wire::UniqueGoodType::EXTENDED_STORAGE),
                              std::move(callback), std::move(failure));
  // Reached when no storage good is found; PopupPurchase has told the caller through failure. The
  // options below must be set before Purchase, which may run through to the callbacks without
  // returning first.
  if (!config) return;
  config->PendingItemIds = pendingItemIds;
  config->ShowCelebrationPopup = showCelebrationPopup;
  Purchase(config);
}

}  // namespace InAppPurchasingMediator
