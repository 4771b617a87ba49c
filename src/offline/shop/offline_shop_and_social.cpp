/*
 * Answers purchases, catalogue syncs and profile cards locally, in the shape of server answers. A
 * purchase works out the new balances from the good's price and contents, puts them in a profile
 * update and hands that to the response handler together with a recounted catalogue. That
 * catalogue is first loaded by the scroll manager, from which the purchase manager reads it.
 * Profile cards are put together from the offline world's racers and the local teams, and hiding
 * the profile works directly on the player's profile.
 */
#include "offline/shop/offline_shop_and_social.h"

#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "net/error_handler.h"
#include "net/requests/common_requests.h"
#include "net/requests/response_handler.h"
#include "offline/offline_record_reader.h"
#include "offline/offline_world.h"
#include "offline/shop/offline_vip_manager.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_prize_utility.h"
#include "ui/screens/ui_manager.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/GoodPrice.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchaseResponseV2.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/Vip.h"
#include "wire/codec.h"

REFLECT(OfflineInAppPurchaseManager, InAppPurchaseManager);
REFLECT(OfflineShopScrollManager, ShopScrollManager);
REFLECT(OfflineShortProfileManager, ShortProfileManager);
REFLECT(OfflineDataScienceAnalytics, DataScienceAnalytics);

OfflineInAppPurchaseManager::OfflineInAppPurchaseManager() = default;
OfflineInAppPurchaseManager::~OfflineInAppPurchaseManager() = default;

// The input lock taken here is released at the top of StartPurchase. A null config is dropped
// without calling back.
void OfflineInAppPurchaseManager::PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config) {
  if (!config) return;
  SamplePrePurchase(*config);
  if (uiManager) config->InputLock = uiManager->LockInput();
  StartPurchase(config);
}

void OfflineInAppPurchaseManager::StartPurchase(
    const std::shared_ptr<PurchasingGoodConfig>& config) {
  // The logo and the lock go first, because several early returns follow and each must leave the
  // screen usable.
  if (uiManager) uiManager->HideSvLoadingLogo();
  if (config->InputLock) config->InputLock->Unlock();
  if (FailPurchase) {
    errorHandler->Handle(std::make_exception_ptr(std::runtime_error("Test fail")), nullptr);
    config->OnFailure.Fire();
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  const Ptr<wire::PurchaseGood> good = config->Product ? config->Product->Good : nullptr;
  if (!profile || !good) {
    // Only goods are sold offline; a store product has nothing to grant.
    Log::Warning("Offline purchase of something that is not a shop good");
    config->OnFailure.Fire();
    return;
  }
  // The update names only what the purchase changes; a balance that stays the same is left unset.
  auto update = New<wire::Profile>();
  update->SetVersion(profile->Version() + 1);
  if (auto offers = profile->SpecialOffers()) update->SetSpecialOffers(offers);
  // The good's price comes off the balances (the funds check ran before), as a server would.
  const wire::Price* cost = good->Price() ? good->Price()->Price().get() : nullptr;
  if (!PriceChecks::IsEnough(cost, profile.get())) {
    // Offers bought straight from a popup skip the funds check; as a server would, refuse what
    // the player cannot pay rather than leave a balance below zero.
    Log::Warning("Offline purchase refused, the price is not covered: " + good->Id());
    // Picks the message by the currency that is short. When both are, the gold message wins.
    const bool premium = !PriceChecks::IsEnoughPremiumFunds(cost, profile.get());
    errorHandler->Handle(std::make_exception_ptr(ErrorHandler::UserMessageException(
                             premium ? "labelNotEnoughGoldMessage" : "labelNotEnoughCashMessage")),
                         nullptr);
    config->OnFailure.Fire();
    return;
  }
  // The balances after paying are the base for what the good contains. With 100 gold, a price of
  // 30 and 50 gold inside, premium0 is 70 and the update says 120.
  const int32_t funds0 = profile->Funds() - (cost ? cost->Amount() : 0);
  const int32_t premium0 = profile->PremiumFunds() - (cost ? cost->PremiumAmount() : 0);
  if (funds0 != profile->Funds()) update->SetFunds(funds0);
  if (premium0 != profile->PremiumFunds()) update->SetPremiumFunds(premium0);
  if (good->Prizes() && !good->Prizes()->empty()) {
    // Each kind is granted once, from the first item of that kind. Setting a balance here replaces
    // the one set above, which is why the sums start from funds0 and premium0. Items of other
    // kinds are passed over.
    bool funds = false, premium = false, vip = false;
    auto items =
        ShopScrollPrizeUtility::UnpackPrizes(good, ShopScrollPrizeUtility::GroupingBigRewards);
    for (const Ptr<Object>& item : *items) {
      if (auto f = Cast<PrizeViewWrappers::PrizeFunds>(item); f && !funds) {
        funds = true;
        update->SetFunds(funds0 + f->Amount);
      } else if (auto p = Cast<PrizeViewWrappers::PrizePremiumFunds>(item); p && !premium) {
        premium = true;
        update->SetPremiumFunds(premium0 + p->Amount);
      } else if (auto v = Cast<PrizeViewWrappers::PrizeVipPoints>(item); v && !vip) {
        vip = true;
        // VIP points are granted only when the injected manager is the offline one and returns a
        // record.
        if (auto offlineVip = Cast<OfflineVipManager>(vipManager.ptr()))
          if (auto record = offlineVip->AddVipPointsToProfile(v->Amount)) update->SetVip(record);
      }
    }
  }
  auto response = New<wire::PurchaseResponseV2>();
  response->SetProfile(update);
  if (Ptr<wire::PurchaseGoods> goods = CountPurchase(*good)) response->SetPurchaseGoods(goods);
  responseHandler->Handle(nullptr, response, {});
  Log::Info("Purchase: " + config->Product->ToString());
  ShowCelebrationPopup(*config);
}

// Returns null when no catalogue is held, and the response then carries none. A good whose id is
// not found gives a copy with nothing counted.
Ptr<wire::PurchaseGoods> OfflineInAppPurchaseManager::CountPurchase(
    const wire::PurchaseGood& good) {
  // The catalogue goes on with the purchase counted and the good's pause begun.
  const Ptr<wire::PurchaseGoods>& current =
      shopScrollManager ? shopScrollManager->PurchaseGoods : nullptr;
  if (!current || !current->Goods()) return nullptr;
  // The purchase is counted on a copy, so the held catalogue stays as it was until the response is
  // handled.
  auto goods = wire::Clone(current);
  for (const Ptr<wire::PurchaseGood>& entry : *goods->Goods()) {
    if (!entry || entry->Id() != good.Id()) continue;
    entry->SetPurchasedTimes(entry->PurchasedTimes() + 1);
    // The pause ends at the server time plus the cooldown: 3600 makes the good wait an hour from
    // now. Without a cooldown the old timestamp stays.
    if (entry->Price() && entry->Price()->Cooldown() > 0)
      entry->SetCooldownExpirationTimestamp(
          static_cast<int32_t>(settings->CurrentServerTimestamp() + entry->Price()->Cooldown()));
  }
  return goods;
}

void OfflineShopScrollManager::PostConstruct() {
  Ptr<wire::PurchaseGoods> goods =
      OfflineRecordReader::Load<wire::PurchaseGoods>(PurchaseGoodsResource);
  if (!goods) {
    Log::Error(std::string("The offline goods catalogue is missing: ") + PurchaseGoodsResource);
    return;
  }
  UpdateGoods(goods);
}

// A request made while the flag is up is dropped. The flag is raised before sending, since the
// answer can arrive inside the send call.
void OfflineShopScrollManager::RequestSync(bool showLoadingOverlay) {
  if (IsSyncRequested) return;
  IsSyncRequested = true;
  if (showLoadingOverlay && uiManager) uiManager->ShowSvLoadingLogo();
  CommonRequests::PlayerCarSelectRequestOfflineConfig config;
  config.OnSuccess = {
      {this, [this](Ptr<wire::PlayerCarSelectResponse>) { OnSyncRequestSuccess(); }}};
  config.PurchaseGoods = PurchaseGoods;
  CommonRequests::SendPlayerCarSelectRequestOffline(config);
}

// Always succeeds, so the failure callback is left unnamed. A user known neither to the world nor
// to the teams gets an empty card.
void OfflineShortProfileManager::GetShortProfile(
    int64_t userId, Callback<Ptr<wire::GetShortProfileResponse>> onSuccess, Callback<Failure>) {
  auto response = New<wire::GetShortProfileResponse>();
  auto card = New<wire::ShortProfile>();
  // A racer of a board goes by the name and country the board gave it, with the one car it
  // races there.
  Ptr<OfflineWorld> world = DependencyInjector::Has<OfflineWorld>()
                                ? DependencyInjector::Resolve<OfflineWorld>()
                                : nullptr;
  if (const OfflineWorld::Racer* racer = world ? world->FindRacer(userId) : nullptr) {
    card->SetUsername(racer->name);
    card->SetCountryId(racer->countryId);
    card->SetActivePlayerCarsCount(1);
  }
  response->SetProfile(card);
  // A member of one of the local teams is shown in it, as a server shows him; anyone else has a
  // team with nothing set.
  auto* teams = dynamic_cast<OfflineTeamsManager*>(teamsManager.get());
  OfflineTeamsManager::Membership membership =
      teams ? teams->MembershipOf(userId) : OfflineTeamsManager::Membership{};
  if (membership.team) {
    card->SetTeamId(membership.team->Id());
    card->SetTeamPosition(membership.position);
  }
  response->SetTeam(membership.team ? membership.team : New<wire::ShortTeam>());
  onSuccess.Fire(response);
}

// Without a price no gold is taken. The success callback fires even when there is no profile to
// change.
void OfflineShortProfileManager::SetProfileVisibility(bool hide, const Ptr<wire::Price>& price,
                                                      Callback<> onSuccess, Callback<Failure>) {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    profile->SetIsHidden(hide);
    if (price) profile->SetPremiumFunds(profile->PremiumFunds() - price->PremiumAmount());
    // The wallet hears of the gold taken, as it does of a server's answer.
    if (eventDispatcher) {
      eventDispatcher->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
      eventDispatcher->FireOnProfileUpdate(profile);
    }
  }
  onSuccess.Fire();
}
