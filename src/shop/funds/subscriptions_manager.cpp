/*
 * Answers subscription questions straight from the profile and the product catalogue, keeping no
 * result between calls. HasActiveSubscriptionInProfile is the gate for the other profile queries:
 * it checks each pointer down to the investments container, and they follow the same chain
 * unchecked once it returns true. Catalogue queries resolve ProductManager at call time and share
 * one filter, GetAllInvestmentSubscriptionProducts, which feeds both the lookup by type and the
 * popup.
 */
#include "shop/funds/subscriptions_manager.h"

#include <algorithm>

#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/products/subscriptions_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Bonus.h"
#include "wire/BonusPrize.h"
#include "wire/BonusType.h"
#include "wire/BonusesConfig.h"
#include "wire/Config.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"

REFLECT(SubscriptionsManager, Object);
SERVICE(SubscriptionsManager)

SubscriptionsManager::SubscriptionsManager()
    : InvestmentSubscriptionTypes{wire::SubscriptionTypeV2::MONTHLY,
                                  wire::SubscriptionTypeV2::QUARTERLY,
                                  wire::SubscriptionTypeV2::YEARLY} {}
SubscriptionsManager::~SubscriptionsManager() = default;

// Walks settings, config, bonus data and the bonus list; a missing link gives 0, so callers need
// no check of their own.
int32_t SubscriptionsManager::PremiumAmountReward() const {
  const auto& config = settings ? settings->Config() : nullptr;
  auto data = config ? config->GetThriftData() : nullptr;
  auto bonuses = data ? data->BonusConfig() : nullptr;
  if (!bonuses || !bonuses->Bonuses()) return 0;
  for (const auto& bonus : *bonuses->Bonuses()) {
    // The first DAILY bonus decides. If it has no prize the result is 0, even when a later DAILY
    // bonus has one.
    if (!bonus || bonus->Type() != wire::BonusType::DAILY) continue;
    const auto& prize = bonus->BonusPrize() ? bonus->BonusPrize()->Prize() : nullptr;
    return prize ? prize->PremiumFunds() : 0;
  }
  return 0;
}

// An entry of an unlisted type, or a null one, still counts here, so this can be true while
// GetActiveInvestmentSubscriptionV2 returns null.
bool SubscriptionsManager::HasActiveSubscriptionInProfile() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return false;
  const auto& subscriptions = profile->SubscriptionV2();
  return subscriptions && subscriptions->Investments() && !subscriptions->Investments()->empty();
}

bool SubscriptionsManager::HasSubscription(wire::SubscriptionTypeV2 type) const {
  if (!HasActiveSubscriptionInProfile()) return false;
  for (const auto& [platform, subscription] : *settings->Profile()->SubscriptionV2()->Investments())
    if (subscription && subscription->Type() == type) return true;
  return false;
}

Ptr<wire::SubscriptionV2> SubscriptionsManager::GetActiveInvestmentSubscriptionV2() const {
  if (!HasActiveSubscriptionInProfile()) return nullptr;
  for (const auto& [platform, subscription] :
       *settings->Profile()->SubscriptionV2()->Investments()) {
    // The type must be one of InvestmentSubscriptionTypes. With a null entry, then one of another
    // type, then a YEARLY one, the third is returned.
    if (subscription &&
        std::find(InvestmentSubscriptionTypes.begin(), InvestmentSubscriptionTypes.end(),
                  subscription->Type()) != InvestmentSubscriptionTypes.end())
      return subscription;
  }
  return nullptr;
}

bool SubscriptionsManager::HasActiveInvestmentSubscriptionInProfile() const {
  return GetActiveInvestmentSubscriptionV2() != nullptr;
}

std::vector<Ptr<InAppProductInfo>> SubscriptionsManager::GetAllInvestmentSubscriptionProducts()
    const {
  std::vector<Ptr<InAppProductInfo>> plans;
  auto products = DependencyInjector::Resolve<ProductManager>();
  if (!products) return plans;
  // Products without a descriptor are dropped here, which lets GetSubscriptionProduct read
  // product->Product without a check.
  for (const Ptr<InAppProductInfo>& product : products->InappProducts())
    if (product && product->Product && product->Product->HasSubscriptionTypeV2())
      plans.push_back(product);
  return plans;
}

Ptr<InAppProductInfo> SubscriptionsManager::GetSubscriptionProduct(
    wire::SubscriptionTypeV2 type) const {
  for (const Ptr<InAppProductInfo>& product : GetAllInvestmentSubscriptionProducts())
    if (product->Product->SubscriptionTypeV2() == type) return product;
  return nullptr;
}

void SubscriptionsManager::OpenSubscriptionPopupScreen() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  // The popup is filled only if it opened. Without a ProductManager it still opens, with an empty
  // list of plans.
  if (auto* popup = ui ? ui->Open<SubscriptionsPopupScreen>() : nullptr)
    popup->Init(GetAllInvestmentSubscriptionProducts());
}

std::string SubscriptionsManager::GetSubscriptionInfoDescription() const {
  return Localize("labelInvestPlansInfo");
}
