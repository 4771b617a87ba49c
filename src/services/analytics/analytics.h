#pragma once
// Purchase reports: after each successful purchase answer the shop hands over the answer's
// transactions; each is logged as "purchase" (when the store lists its sku) and reported to
// the game's event analytics as a purchase or as spending of game currency.

#include <cstdint>
#include <map>
#include <string>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;
class DataScienceAnalytics;
class InAppPurchaseManager;

namespace wire {
class PurchaseTransaction;
}

class Analytics : public Object {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // What the store says about one of its products; the platform's store fills these in, the
  // desktop has none.
  struct StoreListing {
    double localizedPrice = 0;
    std::string isoCurrencyCode;
  };
  void SetStoreListing(const std::string& sku, StoreListing listing);
  // The store's listing of the sku, or null.
  const StoreListing* FindStoreListing(const std::string& sku) const;

  // "purchase" for a sku the store lists; nothing otherwise.
  void SendEvent(const std::string& sku, const std::string& productId);
  void LogInAppPurchaseTransactions(const Ptr<List<Ptr<wire::PurchaseTransaction>>>& transactions,
                                    bool popup, int32_t premiumFundsBefore, int32_t fundsBefore);

  // At most two decimals, a point and no grouping: 4.999 → "5", 0.5 → "0.5".
  static std::string RevenueText(double price);

 private:
  std::map<std::string, StoreListing> listings_;
};
