/*
 * Answers the shop's yes-or-no and counting questions from the profile, the gifts manager and the
 * video offers manager, and keeps no state of its own. The checks build on one another: the
 * special offer check asks for a count above zero, the prize box count repeats the cooldown check
 * per box type, and the unlock check ends in the licence check. Missing profile data counts as
 * nothing to show.
 */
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
#include "shop/premium/special_tile_popup_screen.h"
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
  // One timestamp serves the whole loop, so all offers are judged at the same moment.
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
      // An upgrade is of use only for a car the player has, so the offer counts once its car id is
      // found among the player's cars. Without drift data or loaded cars it is not counted.
      case wire::OfferType::DRIFT_UPGRADE:
        if (const auto& drift = offer->DriftUpgradeOffer();
            drift && profile->PlayerCars && profile->PlayerCars->GetCarById(drift->PlayerCarId()))
          ++count;
        break;
      // Other kinds stay out of the count even while active, so a badge never announces an offer
      // of a kind not listed above.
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

int32_t GetActiveVideoOffersCount(VideoOffersManager& videoOffers) {
  // Each active offer adds one: free gold active and consumable not gives 1.
  return (videoOffers.IsActive(wire::VideoOfferType::FREE_GOLD) ? 1 : 0) +
         (videoOffers.IsActive(wire::VideoOfferType::CONSUMABLE) ? 1 : 0);
}

bool CheckPrizeboxCooldown(const GiftsManager& gifts, wire::PrizeBoxType type) {
  // An empty cooldown means no answer for that box type and counts as not available. A value of 0
  // or less is ready, 1 is still waiting.
  const auto cooldown = gifts.GetCooldown(type);
  return cooldown && *cooldown < 1;
}

bool IsBasicPrizeBoxAvailable(const GiftsManager& gifts) {
  return CheckPrizeboxCooldown(gifts, wire::PrizeBoxType::BASIC);
}

int32_t GetActivePrizeboxCount(const GiftsManager& gifts) {
  int32_t count = 0;
  for (auto type : {wire::PrizeBoxType::PRO, wire::PrizeBoxType::BASIC, wire::PrizeBoxType::ELITE})
    if (CheckPrizeboxCooldown(gifts, type)) ++count;
  return count;
}

bool IsUnlockAvailable(const Settings& settings, const InAppProductInfo* product) {
  if (!product) return false;
  const auto& profile = settings.Profile();
  if (!profile) return false;
  const Locks& locks = profile->Locks();
  // One locked class is enough. Once all the listed classes are unlocked this is false and the
  // product has nothing left to give, whatever the licence.
  const bool anyLocked =
      std::any_of(SpecialTilePopupScreen::CarClassUnlocks.begin(),
                  SpecialTilePopupScreen::CarClassUnlocks.end(),
                  [&](wire::UnlockableContent c) { return !locks.IsUnlocked(c); });
  return anyLocked && IsLicenseRestrictionReached(settings, *product);
}

bool IsLicenseRestrictionReached(const Settings& settings, const InAppProductInfo& product) {
  // Nothing required means the restriction is met, even without a profile; the profile matters
  // from here on.
  if (!product.Product || !product.Product->HasRequiredLicense()) return true;
  const auto& profile = settings.Profile();
  // Licences compare by their enum numbers, so a higher number must mean a higher licence. An
  // equal one passes, and a missing profile fails.
  return profile && static_cast<int32_t>(profile->License()) >=
                        static_cast<int32_t>(product.Product->RequiredLicense());
}

void StretchRectTransform(UiRect& rect) {
  rect.SetAnchor(Anchor::stretch);
  rect.SetMargin({0, 0, 0, 0});
  rect.SetPos({0, 0});
}

}  // namespace ShopScrollUtility
