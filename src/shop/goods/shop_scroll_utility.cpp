#include "shop/goods/shop_scroll_utility.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/gifts_manager.h"
#include "services/video_offers_manager.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/OfferType.h"
#include "wire/PrizeBoxType.h"
#include "wire/Profile.h"
#include "wire/PurchaseProduct.h"
#include "wire/SpecialOffer.h"
#include "wire/UnlockableContent.h"
#include "wire/VideoOfferType.h"

namespace ShopScrollUtility {

bool IsWellKnownCategory(std::string_view name) {
  return std::find(WellKnownCategories.begin(), WellKnownCategories.end(), name) !=
         WellKnownCategories.end();
}

int32_t GetActiveOffersCount(const Settings& settings) {
  const auto& profile = settings.Profile();
  if (!profile || !profile->Thrift() || !profile->Thrift()->SpecialOffers()) return 0;
  const int64_t now = settings.CurrentServerTimestamp();
  int32_t count = 0;
  for (const auto& offer : *profile->Thrift()->SpecialOffers()) {
    if (!offer || !ProductManager::IsActive(*offer, now)) continue;
    switch (offer->Type()) {
      case wire::OfferType::BLUEPRINT:
      case wire::OfferType::CAREER:
      case wire::OfferType::DRIFT:
        ++count;
        break;
      case wire::OfferType::DRIFT_UPGRADE:
        if (const auto& drift = offer->DriftUpgradeOffer();
            drift && profile->PlayerCars && profile->PlayerCars->GetCarById(drift->PlayerCarId()))
          ++count;
        break;
      default:
        break;
    }
  }
  return count;
}

bool CheckSpecialOfferCategoryForView(const Settings& settings) {
  return GetActiveOffersCount(settings) > 0;
}

bool CheckVideoOfferCategoryForView(VideoOffersManager& videoOffers) {
  return videoOffers.IsActive(wire::VideoOfferType::CONSUMABLE) ||
         videoOffers.IsActive(wire::VideoOfferType::FREE_GOLD);
}

bool CheckPrizeboxCooldown(const GiftsManager& gifts, wire::PrizeBoxType type) {
  const auto cooldown = gifts.GetCooldown(type);
  return cooldown && *cooldown < 1;
}

bool IsBasicPrizeBoxAvailable(const GiftsManager& gifts) {
  return CheckPrizeboxCooldown(gifts, wire::PrizeBoxType::BASIC);
}

bool IsUnlockAvailable(const Settings& settings, const InAppProductInfo* product) {
  if (!product) return false;
  // The car classes and tiers that the unlock opens.
  static constexpr wire::UnlockableContent kCarClassUnlocks[] = {
      wire::UnlockableContent::CAR_CLASS_R_COMPACT_SPORTS,
      wire::UnlockableContent::CAR_CLASS_R_STREET_RACER,
      wire::UnlockableContent::CAR_CLASS_R_CLASSIC_MUSCLE,
      wire::UnlockableContent::CAR_CLASS_R_MODERN_SPORTS,
      wire::UnlockableContent::CAR_CLASS_R_LUXURY_SPORTS,
      wire::UnlockableContent::CAR_CLASS_R_MODERN_MUSCLE,
      wire::UnlockableContent::CAR_CLASS_R_SUPERCAR,
      wire::UnlockableContent::CAR_CLASS_R_EXOTIC,
      wire::UnlockableContent::CAR_CLASS_S_COMPACT_SPORTS,
      wire::UnlockableContent::CAR_CLASS_S_STREET_RACER,
      wire::UnlockableContent::CAR_CLASS_S_CLASSIC_MUSCLE,
      wire::UnlockableContent::CAR_CLASS_S_MODERN_SPORTS,
      wire::UnlockableContent::CAR_CLASS_S_LUXURY_SPORTS,
      wire::UnlockableContent::CAR_CLASS_S_MODERN_MUSCLE,
      wire::UnlockableContent::TIER_STREET,
      wire::UnlockableContent::TIER_RACE};
  const auto& profile = settings.Profile();
  if (!profile) return false;
  const Locks& locks = profile->Locks();
  const bool anyLocked =
      std::any_of(std::begin(kCarClassUnlocks), std::end(kCarClassUnlocks),
                  [&](wire::UnlockableContent c) { return !locks.IsUnlocked(c); });
  return anyLocked && IsLicenseRestrictionReached(settings, *product);
}

bool IsLicenseRestrictionReached(const Settings& settings, const InAppProductInfo& product) {
  if (!product.Product || !product.Product->HasRequiredLicense()) return true;
  const auto& profile = settings.Profile();
  return profile && static_cast<int32_t>(profile->License()) >=
                        static_cast<int32_t>(product.Product->RequiredLicense());
}

void StretchRectTransform(UiRect& rect) {
  rect.SetAnchor(Anchor::stretch);
  rect.SetMargin({0, 0, 0, 0});
  rect.SetPos({0, 0});
}

}  // namespace ShopScrollUtility
