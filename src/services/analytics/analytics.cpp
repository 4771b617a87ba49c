/*
 * Turns finished purchase transactions into analytics records and keeps the store's listings by
 * sku. LogInAppPurchaseTransactions can report a transaction twice over: as the "purchase" event
 * through SendEvent, which needs a listing, and as a record through DataScienceAnalytics, which
 * needs that service. Listings therefore have to be set before the transactions arrive, or the
 * "purchase" event is dropped.
 */
#include "services/analytics/analytics.h"

#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/text/localization_extensions.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseSource.h"
#include "wire/PurchaseTransaction.h"
#include "wire/Variant.h"
#include "wire/record.h"

namespace {

// Missing settings or a missing profile give a balance of zero. The JSON number type follows
// asDoubles, so 50 is written as 50.0 or as 50.
nlohmann::json Balance(const Settings* settings, bool asDoubles) {
  const auto profile = settings ? settings->Profile() : nullptr;
  int32_t premium = profile ? profile->PremiumFunds() : 0;
  int32_t funds = profile ? profile->Funds() : 0;
  if (asDoubles)
    return {{"premium_funds", static_cast<double>(premium)}, {"funds", static_cast<double>(funds)}};
  return {{"premium_funds", premium}, {"funds", funds}};
}

std::string LocalizedName(const wire::PurchaseGood& good) {
  return good.LocalizedName()
             ? LocalizationExtensions::ParseServerLocalization(good.LocalizedName())
             : std::string();
}

}  // namespace

void Analytics::SetStoreListing(const std::string& sku, StoreListing listing) {
  // A second listing for the same sku replaces the first.
  listings_[sku] = std::move(listing);
}

const Analytics::StoreListing* Analytics::FindStoreListing(const std::string& sku) const {
  auto it = listings_.find(sku);
  return it == listings_.end() ? nullptr : &it->second;
}

std::string Analytics::RevenueText(double price) {
  // Narrowing to float bounds the text: the largest finite float has 39 digits before the point,
  // so sign, point and two decimals fit the buffer.
  float single = static_cast<float>(price);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(single));
  std::string out = text;
  // 100 prints as "100.00" and is cut to "100."; the point stops the loop, so the zeros of the
  // whole part survive, and is then dropped itself.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00", which the trimming leaves as "-0".
  return out == "-0" ? "0" : out;
}

void Analytics::SendEvent(const std::string& sku, const std::string& productId) {
  auto it = listings_.find(sku);
  if (it == listings_.end()) return;
  // The ordered JSON type keeps insertion order, so the parameters go out as listed here.
  nlohmann::ordered_json parameters;
  parameters["currency"] = it->second.isoCurrencyCode;
  parameters["revenue"] = RevenueText(it->second.localizedPrice);
  parameters["quantity"] = "1";
  parameters["sku"] = sku;
  parameters["name"] = productId;
  DependencyInjector::Resolve<AnalyticsManager>()->LogEvent("purchase", parameters);
}

void Analytics::LogInAppPurchaseTransactions(
    const Ptr<List<Ptr<wire::PurchaseTransaction>>>& transactions, bool /*popup*/,
    int32_t premiumFundsBefore, int32_t fundsBefore) {
  if (!transactions || transactions->empty()) {
    Log::Info("Analytics.LogInAppPurchaseTransactions No transactions");
    return;
  }
  DataScienceAnalytics* analytics = dataScienceAnalytics.get();
  for (const auto& transaction : *transactions) {
    if (!transaction) continue;
    const std::string source = EnumText(transaction->Source());
    const auto& product = transaction->Product();
    const auto& good = transaction->Good();
    // A product with a sku takes precedence over a good in the same transaction; the continue
    // below keeps the good from being reported as well.
    if (product && !product->Sku().empty()) {
      SendEvent(product->Sku(), product->Id());
      if (analytics)
        analytics->TrackIAP(*product,
                            {{"source", source}, {"balance", Balance(settings.get(), true)}});
      continue;
    }
    if (!good || !good->Price() || good->Price()->Sku().empty()) continue;
    const auto& price = good->Price();
    SendEvent(price->Sku(), good->Id());
    if (!analytics) continue;
    const int32_t prizes = good->Prizes() ? static_cast<int32_t>(good->Prizes()->size()) : 0;
    // A good with a dollar price is reported as a purchase, through a temporary product that
    // carries its id, sku and price. Other goods count as spending, with the funds as they were
    // before the purchase.
    if (price->HasPriceInDollars() && price->PriceInDollars() > 0) {
      wire::PurchaseProduct bought;
      bought.SetId(good->Id());
      bought.SetSku(price->Sku());
      bought.SetPriceInDollars(price->PriceInDollars());
      analytics->TrackIAP(bought, {{"source", source},
                                   {"good_localized_name", LocalizedName(*good)},
                                   {"prize_size", prizes},
                                   {"balance", Balance(settings.get(), false)}});
    } else {
      analytics->TrackSpendVirtualCurrency(
          price->Price(), "good", good->Id(),
          {{"premium_funds", premiumFundsBefore}, {"funds", fundsBefore}},
          {{"source", source},
           {"sku", price->Sku()},
           {"good_id", good->Id()},
           {"good_localized_name", LocalizedName(*good)},
           {"prize_size", prizes}});
    }
  }
}

REFLECT(Analytics, Object);
SERVICE(Analytics)
