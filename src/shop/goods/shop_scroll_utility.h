// Small questions the shop's screens and badges ask: which special offers are shown, whether
// a video offer or a free prize box calls for a look, and the categories the shop knows
// besides the server's tabs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "wire/wire_fwd.h"

class GiftsManager;
class InAppProductInfo;
class Settings;
class UiRect;
class VideoOffersManager;

namespace ShopScrollUtility {

// Categories of the shop that are not server tabs.
inline constexpr std::array<std::string_view, 6> WellKnownCategories = {
    "Goldpack", "Cashpacks", "prizebox", "subscriptions", "special", "offers"};
// The order of the shop's categories, and the only ones its layout shows.
inline constexpr std::array<std::string_view, 8> CategoriesOrder = {
    "Free",  "EXCLUSIVE", "Goldpack",      "Help the World",
    "CARS2", "offers",    "subscriptions", "prizebox"};

bool IsWellKnownCategory(std::string_view name);
// Active special offers of the kinds the shop shows: blueprint, career and drift, and drift
// upgrades for an owned car.
int32_t GetActiveOffersCount(const Settings& settings);
// At least one of those offers is running.
bool CheckSpecialOfferCategoryForView(const Settings& settings);
// The consumable video offer is active, else the free-gold one.
bool CheckVideoOfferCategoryForView(VideoOffersManager& videoOffers);
// How many of the free-gold and consumable video offers are active (0 to 2).
int32_t GetActiveVideoOffersCount(VideoOffersManager& videoOffers);
// The free gift of that box type can be opened now.
bool CheckPrizeboxCooldown(const GiftsManager& gifts, wire::PrizeBoxType type);
bool IsBasicPrizeBoxAvailable(const GiftsManager& gifts);
// How many of the pro, basic and elite free gifts can be opened now.
int32_t GetActivePrizeboxCount(const GiftsManager& gifts);
// The licence unlock is still worth offering: some car class is locked and the player's licence
// reaches the product's required one. False without a product.
bool IsUnlockAvailable(const Settings& settings, const InAppProductInfo* product);
// The player's licence is at least the product's required one, or the product requires none.
bool IsLicenseRestrictionReached(const Settings& settings, const InAppProductInfo& product);
// Makes the rectangle fill its parent exactly.
void StretchRectTransform(UiRect& rect);

}  // namespace ShopScrollUtility
