// The shop, profile-card and analytics substitutes of offline mode. Goods are bought at once
// and free of charge, their funds, premium funds and VIP points granted on the profile (or,
// with FailPurchase, every purchase fails); the goods catalogue comes from the designer data
// under offline/; a player's card is empty and hiding the profile only takes its price; no
// analytics are set up or sent. Main thread only; callbacks run before the call returns.
#pragma once

#include <memory>

#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/short_profile_manager.h"

class ErrorHandler;
class ResponseHandler;
class SubscriptionsManager;
class VipManager;

class OfflineInAppPurchaseManager : public InAppPurchaseManager {
  REFLECTED;

 public:
  OfflineInAppPurchaseManager();
  ~OfflineInAppPurchaseManager() override;

  Inject<ResponseHandler> responseHandler{this};
  Inject<ErrorHandler> errorHandler{this};
  Inject<SubscriptionsManager> subscriptionsManager{this};
  Inject<VipManager> vipManager{this};

  // Every purchase fails with "Test fail" while set.
  bool FailPurchase = false;

  void PurchaseV2(const std::shared_ptr<PurchasingGoodConfig>& config) override;

 protected:
  void StartPurchase(const std::shared_ptr<PurchasingGoodConfig>& config) override;

 private:
  // A copy of the catalogue with the good's purchase counted and its pause begun.
  Ptr<wire::PurchaseGoods> CountPurchase(const wire::PurchaseGood& good);
};

class OfflineShopScrollManager : public ShopScrollManager {
  REFLECTED;

 public:
  // The designer-made catalogue (a PurchaseGoods record written as YAML).
  static constexpr const char* PurchaseGoodsResource = "offline/purchasegoods.yaml";

  // Answered at once with the catalogue held, as the car-select answer would bring it.
  void RequestSync(bool showLoadingOverlay) override;

 protected:
  // Takes the catalogue as if the server had sent it; a missing resource is an error.
  void PostConstruct() override;
};

class OfflineShortProfileManager : public ShortProfileManager {
  REFLECTED;

 public:
  void GetShortProfile(int64_t userId, Callback<Ptr<wire::GetShortProfileResponse>> onSuccess,
                       Callback<Failure> onFailure) override;
  void SetProfileVisibility(bool hide, const Ptr<wire::Price>& price, Callback<> onSuccess,
                            Callback<Failure> onFailure) override;
  using ShortProfileManager::GetShortProfile;
  using ShortProfileManager::SetProfileVisibility;
};

class OfflineDataScienceAnalytics : public DataScienceAnalytics {
  REFLECTED;

 public:
  bool IsAnalyticsAvaliable() override { return false; }
};
