// What the shop's badges need to know of the player's views: when each category and its ads
// were last looked at (whole seconds on the device's local clock), whether a view is due
// again (before 04:00 of the previous local day), stored tab hashes and new special offers.
#pragma once

#include <cstdint>
#include <string>

class Settings;

namespace ShopScrollNotifyUtility {

inline constexpr const char* LastCategoryViewTimesKey = "lastCategoryViewTimes";
inline constexpr const char* LastAdViewTimesKey = "lastAdViewTimes";

// The device's local date and time as seconds since 1970-01-01 00:00 of that clock.
int64_t LocalNow();
int64_t GetLastTimeView(const Settings& settings, const std::string& categoryName);
int64_t GetLastTimeAdView(const Settings& settings, const std::string& categoryName);
void UpdateLastTimeAdView(const Settings& settings, const std::string& categoryName);
bool TryGetTabContentHash(const Settings& settings, const std::string& categoryName,
                          std::string& hash);
// Before 04:00 of the previous local day, seen from `now` (LocalNow by default).
bool IsShowTodayRequired(int64_t lastTime, int64_t now = LocalNow());
// A career, drift or blueprint offer, or a drift upgrade offer for an owned car, created after
// the given time.
bool HasNewOffers(const Settings& settings, int64_t lastViewTime);

}  // namespace ShopScrollNotifyUtility
