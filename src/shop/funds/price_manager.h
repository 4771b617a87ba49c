// The gate in front of every purchase paid with in-game currency, and the prices of cars.
//
// CheckFunds compares a price with the active profile's funds, premium funds and consumables:
// an affordable price of at most 100 premium currency goes on at once, a dearer one is
// confirmed on the confirmation screen first, and one the player cannot pay opens the
// not-enough popup of the missing currency. It never sends anything itself.
//
// Car prices come from the player's running car offers (the oldest running offer for a car
// wins) and, for stock cars only, from the configuration's personal car discounts. Every answer
// is worked out again at the call. A service; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;
class ProductManager;

namespace STV {

// What the confirmation screen shows and does; copied by value. The default is empty.
struct ConfirmPurchaseScreenConfig {
  std::string message;
  Callback<> confirmAction;
  Callback<> declineAction;
  bool hasAddiveCancelButton = false;
  std::string additiveCancelButtonMessage;
  // Confirming leaves the screen open; whoever gave the config closes it.
  bool closedByInvoker = false;
};

}  // namespace STV

class PriceManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t MaxPremiumAmountForFastPurchase = 100;

  // Display names and counts, in the order they were added.
  using PurchaseList = std::vector<std::pair<std::string, int32_t>>;

  PriceManager();
  ~PriceManager() override;

  // Exactly one of: onEnough at once, the confirmation screen, the not-enough popup. onNotEnough
  // fires when the confirmation is declined or the popup is closed. With repeatCheckFunds the
  // popup checks once more when the shop it opened closes again. A null price is affordable.
  virtual void CheckFunds(const Ptr<wire::Price>& price, Callback<> onEnough,
                          Callback<> onNotEnough, bool allowVideoAd, bool repeatCheckFunds,
                          STV::ConfirmPurchaseScreenConfig confirmPurchaseScreenConfig = {});
  // "Buy <counts and names> for <cost>" with the premium colour; the cost is the premium amount
  // when above 0, else the funds.
  std::string GetConfirmPurchaseMessage(const Ptr<wire::Price>& price,
                                        const PurchaseList& purchasedStuffs) const;

  // Car prices. `customBuild` is null for the stock car.
  Ptr<wire::Price> GetCurrentPrice(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& customBuild,
                                   wire::PriceCurrency currency);
  Ptr<wire::Price> GetDefaultPrice(const Ptr<Cars::Car>& car,
                                   const Ptr<wire::CarCustomBuild>& customBuild);
  // Null when the car is not discounted.
  Ptr<wire::Price> GetDiscountPrice(const Ptr<Cars::Car>& car,
                                    const Ptr<wire::CarCustomBuild>& customBuild);
  // A car offer discounts it (the personal discounts do not count here).
  bool IsDiscounted(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& customBuild);
  Ptr<wire::CarOfferEntry> GetCarOffer(const Ptr<Cars::Car>& car,
                                       const Ptr<wire::CarCustomBuild>& customBuild);
  Ptr<wire::SpecialOffer> GetSpecialOffer(const Ptr<Cars::Car>& car,
                                          const Ptr<wire::CarCustomBuild>& customBuild);

  // Both empty, or equal.
  static bool SameCustomBuildIds(const std::string& l, const std::string& r);

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::ProductManager> productManager{this};

 private:
  struct Discount {
    Ptr<wire::SpecialOffer> sp;
    Ptr<wire::CarOfferEntry> carOffer;
  };
  void OpenNotEnoughScreen(const Ptr<wire::Price>& price, bool allowVideoAd, Callback<> onEnough,
                           Callback<> onNotEnough, bool repeatCheckFunds);
  Ptr<wire::Price> GetCustomBuildOrStockPrice(const Ptr<Cars::Car>& car,
                                              const Ptr<wire::CarCustomBuild>& customBuild);
  std::optional<Discount> TryGetDiscount(const Ptr<Cars::Car>& car,
                                         const Ptr<wire::CarCustomBuild>& customBuild,
                                         bool onlyActive);
  // The personal discount of a stock car, when it applies now.
  Ptr<wire::MLCarDiscounts> ActiveMLDiscount(const Ptr<Cars::Car>& car,
                                             const Ptr<wire::CarCustomBuild>& customBuild);
};
