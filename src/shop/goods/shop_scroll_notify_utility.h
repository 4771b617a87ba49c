// What the shop's badges need to know of the player's views: when each category and its ads
// were last looked at (whole seconds on the device's local clock), whether a view is due
// again (before 04:00 of the previous local day), stored tab hashes and new special offers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class GiftsManager;
class Settings;
class ShopScrollManager;
class VideoOffersManager;

namespace ShopScrollNotifyUtility {

inline constexpr const char* LastCategoryViewTimesKey = "lastCategoryViewTimes";
inline constexpr const char* LastAdViewTimesKey = "lastAdViewTimes";

// The device's local date and time as seconds since 1970-01-01 00:00 of that clock.
int64_t LocalNow();
int64_t GetLastTimeView(const Settings& settings, const std::string& categoryName);
int64_t GetLastTimeAdView(const Settings& settings, const std::string& categoryName);
void UpdateLastTimeAdView(const Settings& settings, const std::string& categoryName);
// The ad view time of the tab that holds the good, when one does.
void UpdateLastTimeAdViewByGood(const Settings& settings, const ShopScrollManager& shop,
                                const std::string& goodId);
// The player's strip reached the category now.
void UpdateLastTimeView(const Settings& settings, const std::string& categoryName);
void UpdateTabContentHash(const Settings& settings, const std::string& categoryName,
                          const std::string& hash);
bool TryGetTabContentHash(const Settings& settings, const std::string& categoryName,
                          std::string& hash);
// Before 04:00 of the previous local day, seen from `now` (LocalNow by default).
bool IsShowTodayRequired(int64_t lastTime, int64_t now = LocalNow());
// A career, drift or blueprint offer, or a drift upgrade offer for an owned car, created after
// the given time.
bool HasNewOffers(const Settings& settings, int64_t lastViewTime);

// Some active tile names a good that exists and may be shown.
bool IsTabHasShowingTile(const wire::GoodShopTabConfig& tab, const ShopScrollManager& shop);
// Some active tile names an available good that is free.
bool HasAnyFreeGood(const ShopScrollManager& shop, const wire::GoodShopTabConfig& tab);
// Purchase videos are on, and some active tile names an available good paid by watching.
bool HasAnyForAd(const ShopScrollManager& shop, VideoOffersManager& videoOffers,
                 const wire::GoodShopTabConfig& tab);
bool IsTabWithAnyFreeAndAdRequiredToView(const wire::GoodShopTabConfig& tab,
                                         const Settings& settings, const ShopScrollManager& shop,
                                         VideoOffersManager& videoOffers);
// The catalogue has that tab, it is active, and it holds a free good or a due ad good.
bool IsCategoryWithAnyFreeAndAdRequiredToView(const std::string& categoryName,
                                              const Settings& settings,
                                              const ShopScrollManager& shop,
                                              VideoOffersManager& videoOffers);
// The gold packs' tab ("Goldpack"), or the cash packs' tab ("Cashpacks"), holds a free good or
// a due ad good. `interval` (seconds; the shop passes three days) plays no part in the test.
bool IsGoldRequiredToView(const Settings& settings, const ShopScrollManager& shop,
                          VideoOffersManager& videoOffers, int64_t interval);
bool IsCashRequiredToView(const Settings& settings, const ShopScrollManager& shop,
                          VideoOffersManager& videoOffers, int64_t interval);
// The free tab's video tile calls for a look; the settings and `interval` play no part.
bool IsFreeRequiredToView(const Settings& settings, VideoOffersManager& videoOffers,
                          int64_t interval);
// The tab's stored content hash differs from its present one (no stored hash: unchanged).
bool IsTabContentChanged(const Ptr<wire::GoodShopTabConfig>& tab, const Settings& settings,
                         ShopScrollManager& shop);
// Last looked at before 04:00 of the previous day, or its goods changed since.
bool IsCustomCategoryRequiredToView(const Ptr<wire::GoodShopTabConfig>& tab,
                                    const Settings& settings, ShopScrollManager& shop);
// Shown special offers exist and are due a look, or new ones came since the last look.
bool IsOffersRequiredToView(const Settings& settings);
// A free crate (or, without crates, the free basic prize box) can be opened.
bool IsCratesRequiredToView(const Settings& settings, const GiftsManager& gifts);
// The shop's badge count on the top panel and the lobby: the server tabs that call for a look
// beyond the first, plus one for each of the gold and cash packs, the offers, the video
// offers and the free crate that do. Never below 0.
int32_t GetTotalCount(const Settings& settings, ShopScrollManager& shop,
                      VideoOffersManager& videoOffers, const GiftsManager& gifts);

}  // namespace ShopScrollNotifyUtility
