#include "shop/funds/price_checks.h"

#include "player/profile.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"

namespace PriceChecks {

bool IsEnoughFunds(const wire::Price* price, const Profile* profile) {
  if (!price || !price->HasAmount()) return true;
  return profile && profile->Funds() >= price->Amount();
}

bool IsEnoughPremiumFunds(const wire::Price* price, const Profile* profile) {
  if (!price || !price->HasPremiumAmount()) return true;
  return profile && profile->PremiumFunds() >= price->PremiumAmount();
}

bool IsEnoughConsumables(const wire::Price* price, const Profile* profile) {
  if (!price || !price->Consumables()) return true;
  for (const auto& [consumable, count] : *price->Consumables())
    if (GetConsumable(profile, consumable) < count) return false;
  return true;
}

bool IsEnough(const wire::Price* price, const Profile* profile) {
  return IsEnoughFunds(price, profile) && IsEnoughPremiumFunds(price, profile) &&
         IsEnoughConsumables(price, profile);
}

int32_t GetConsumable(const Profile* profile, wire::Consumable consumable) {
  if (!profile || !profile->Thrift() || !profile->Thrift()->InventoryItems()) return 0;
  for (const auto& item : *profile->Thrift()->InventoryItems())
    if (item && item->HasConsumable() && item->Consumable() == consumable) return item->Amount();
  return 0;
}

}  // namespace PriceChecks
