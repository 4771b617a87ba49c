#include "offline/shop/offline_shop_and_social.h"

#include <stdexcept>

#include "core/log.h"
#include "net/error_handler.h"
#include "net/requests/common_requests.h"
#include "net/requests/response_handler.h"
#include "offline/offline_record_reader.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/shop_scroll_prize_utility.h"
#include "ui/screens/ui_manager.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchaseResponseV2.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/Vip.h"

REFLECT(OfflineInAppPurchaseManager, InAppPurchaseManager);
REFLECT(OfflineShopScrollManager, ShopScrollManager);
REFLECT(OfflineShortProfileManager, ShortProfileManager);
REFLECT(OfflineDataScienceAnalytics, DataScienceAnalytics);

OfflineInAppPurchaseManager::OfflineInAppPurchaseManager() = default;
OfflineInAppPurchaseManager::~OfflineInAppPurchaseManager() = default;

void OfflineInAppPurchaseManager::PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config) {
  if (!config) return;
  if (uiManager) config->InputLock = uiManager->LockInput();
  StartPurchase(config);
}

void OfflineInAppPurchaseManager::StartPurchase(
    const std::shared_ptr<PurchasingGoodConfig>& config) {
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
  auto update = New<wire::Profile>();
  update->SetVersion(profile->Version() + 1);
  if (auto offers = profile->SpecialOffers()) update->SetSpecialOffers(offers);
  if (good->Prizes() && !good->Prizes()->empty()) {
    bool funds = false, premium = false, vip = false;
    auto items =
        ShopScrollPrizeUtility::UnpackPrizes(good, ShopScrollPrizeUtility::GroupingBigRewards);
    for (const Ptr<Object>& item : *items) {
      if (auto f = Cast<PrizeViewWrappers::PrizeFunds>(item); f && !funds) {
        funds = true;
        update->SetFunds(profile->Funds() + f->Amount);
      } else if (auto p = Cast<PrizeViewWrappers::PrizePremiumFunds>(item); p && !premium) {
        premium = true;
        update->SetPremiumFunds(profile->PremiumFunds() + p->Amount);
      } else if (auto v = Cast<PrizeViewWrappers::PrizeVipPoints>(item); v && !vip) {
        vip = true;
        if (auto offlineVip = Cast<OfflineVipManager>(vipManager.ptr()))
          if (auto record = offlineVip->AddVipPointsToProfile(v->Amount)) update->SetVip(record);
      }
    }
  }
  auto response = New<wire::PurchaseResponseV2>();
  response->SetProfile(update);
  responseHandler->Handle(nullptr, response, {});
  Log::Info("Purchase: " + config->Product->ToString());
  ShowCelebrationPopup(config->Product, config->OnSuccess);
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

void OfflineShortProfileManager::GetShortProfile(
    int64_t, Callback<Ptr<wire::GetShortProfileResponse>> onSuccess, Callback<Failure>) {
  auto response = New<wire::GetShortProfileResponse>();
  response->SetProfile(New<wire::ShortProfile>());
  response->SetTeam(New<wire::ShortTeam>());
  onSuccess.Fire(response);
}

void OfflineShortProfileManager::SetProfileVisibility(bool hide, const Ptr<wire::Price>& price,
                                                      Callback<> onSuccess, Callback<Failure>) {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    profile->SetIsHidden(hide);
    if (price) profile->SetPremiumFunds(profile->PremiumFunds() - price->PremiumAmount());
  }
  onSuccess.Fire();
}
