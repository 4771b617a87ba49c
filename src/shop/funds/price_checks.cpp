/*
 * Answers three separate questions about a price: whether the profile can pay it, whether it is
 * well formed and whether it sells anything. The IsEnough checks compare it with the profile,
 * while IsPossible and IsForSale look at the price alone. SubtractMissingToPremiumIfRequired goes
 * further and rewrites the price, moving what the profile lacks into premium currency.
 */
#include "shop/funds/price_checks.h"

#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierConfig.h"
#include "wire/Config.h"
#include "wire/GoodPrice.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/network_common_constants.h"
#include "wire/validity.h"

namespace PriceChecks {

bool IsEnoughFunds(const wire::Price* price, const Profile* profile) {
  // An unset amount passes even without a profile; an amount set to 0 still needs one.
  if (!price || !price->HasAmount()) return true;
  return profile && profile->Funds() >= price->Amount();
}

bool IsEnoughPremiumFunds(const wire::Price* price, const Profile* profile) {
  if (!price || !price->HasPremiumAmount()) return true;
  return profile && profile->PremiumFunds() >= price->PremiumAmount();
}

bool IsEnoughConsumables(const wire::Price* price, const Profile* profile) {
  if (!price || !price->Consumables()) return true;
  // Without a profile GetConsumable gives 0, so a positive count fails here with no separate null
  // test.
  for (const auto& [consumable, count] : *price->Consumables())
    if (GetConsumable(profile, consumable) < count) return false;
  return true;
}

bool IsEnough(const wire::Price* price, const Profile* profile) {
  return IsEnoughFunds(price, profile) && IsEnoughPremiumFunds(price, profile) &&
         IsEnoughConsumables(price, profile);
}

bool IsPossible(const wire::Price* price) {
  if (!price) return true;
  if (wire::IsInvalid(*price)) return false;
  if (price->Amount() < 0 || price->PremiumAmount() < 0 || price->TeamWarsPoints() < 0)
    return false;
  if (const auto& consumables = price->Consumables())
    for (const auto& [consumable, count] : *consumables)
      if (count < 0) return false;
  if (const auto& coupons = price->Coupons())
    for (const auto& [coupon, count] : *coupons)
      if (count < 0) return false;
  return true;
}

bool IsForSale(const wire::Price* price) {
  // Null needs its own test, because IsPossible accepts it. Once negative parts are ruled out, a
  // single positive part is enough: 0 funds and one coupon is for sale.
  if (!price || !IsPossible(price)) return false;
  if (price->Amount() > 0 || price->PremiumAmount() > 0 || price->TeamWarsPoints() > 0) return true;
  if (const auto& consumables = price->Consumables())
    for (const auto& [consumable, count] : *consumables)
      if (count > 0) return true;
  if (const auto& coupons = price->Coupons())
    for (const auto& [coupon, count] : *coupons)
      if (count > 0) return true;
  return false;
}

bool IsForSale(int64_t amount) {
  return amount >= 1;
}

bool IsForSale(const wire::GoodPrice* price) {
  if (!price || wire::IsInvalid(*price)) return false;
  // These goods sell whatever their price holds, so they are settled before the price, which may
  // be null, is looked at.
  if (price->Free() || price->AdViewTimes() >= 1 || !price->Sku().empty()) return true;
  return IsForSale(price->Price().get());
}

int32_t GetConsumable(const Profile* profile, wire::Consumable consumable) {
  if (!profile || !profile->Thrift() || !profile->Thrift()->InventoryItems()) return 0;
  for (const auto& item : *profile->Thrift()->InventoryItems())
    if (item && item->HasConsumable() && item->Consumable() == consumable) return item->Amount();
  return 0;
}

Ptr<Map<wire::Consumable, int32_t>> GetRequiredConsumables(const wire::Price& price,
                                                           const Profile* profile) {
  auto required = New<Map<wire::Consumable, int32_t>>();
  if (!price.Consumables()) return required;
  for (const auto& [consumable, need] : *price.Consumables()) {
    const int32_t held = GetConsumable(profile, consumable);
    // Needing 5 and holding 3 records 2; a consumable held in full gets no entry.
    if (held < need) required->Set(consumable, need - held);
  }
  return required;
}

int32_t GetConsumablePremiumPriceAmount(const Settings& settings, wire::Consumable consumable) {
  const auto& table = wire::network_commonConstants::CONSUMABLE_PRICELIST_V2();
  if (!table || !table->Contains(consumable)) return 0;
  auto price = settings.GetPrice(table->Get(consumable));
  return price ? price->PremiumAmount() : 0;
}

// Changes only the price, not the profile. The added premium is not compared with what the player
// holds; IsEnoughPremiumFunds answers that for the rewritten price.
Ptr<wire::Price> SubtractMissingToPremiumIfRequired(wire::Price& price, const Settings& settings,
                                                    const Profile& profile, const Cars::Car& car) {
  auto missing = New<wire::Price>();
  // A price of 1000 against funds of 700 becomes 700, and the missing 300 goes into the returned
  // price.
  int32_t missingFunds = price.Amount() - profile.Funds();
  if (missingFunds >= 1) {
    price.SetAmount(profile.Funds());
    missing->SetAmount(missingFunds);
    int32_t divisor = 0;
    auto config = settings.Config() ? settings.Config()->GetThriftData() : nullptr;
    if (config && config->CarClassTier()) {
      auto key = New<wire::CarClassTier>();
      key->SetCarClass(car.Class());
      key->SetTier(car.Tier());
      if (auto tier = config->CarClassTier()->Get(key, nullptr))
        divisor = tier->PriceToPremiumDivisor();
    }
    // With a divisor of 100, 40 missing costs 1 premium, 300 costs 3 and 350 also costs 3, as the
    // division drops the remainder. The zero test prevents a division by zero when no tier was
    // found.
    int32_t premium = divisor == 0 ? 0 : (missingFunds <= divisor ? 1 : missingFunds / divisor);
    price.SetPremiumAmount(price.PremiumAmount() + premium);
  }
  if (price.Consumables()) {
    // The loop walks a copy because it erases and changes entries of the price's own map.
    auto snapshot = *price.Consumables();
    for (const auto& [consumable, need] : snapshot) {
      int32_t held = GetConsumable(&profile, consumable);
      int32_t lacking = need - held;
      if (lacking < 1) continue;
      // Needing 5 and holding 2 at 10 premium each leaves 2 in the price, adds 30 premium and
      // reports 3 missing; holding none removes the entry.
      if (held < 1)
        price.Consumables()->Erase(consumable);
      else
        price.Consumables()->Set(consumable, held);
      price.SetPremiumAmount(price.PremiumAmount() +
                             lacking * GetConsumablePremiumPriceAmount(settings, consumable));
      // Created on the first shortage, so the returned price has no consumables field when none
      // was lacking.
      if (!missing->Consumables()) missing->SetConsumables(New<Map<wire::Consumable, int32_t>>());
      missing->Consumables()->Set(consumable, lacking);
    }
    // A price left with no consumable asks for none: the field goes, as the server reads it.
    if (price.Consumables()->empty()) price.UnsetField("consumables");
  }
  return missing;
}

}  // namespace PriceChecks
