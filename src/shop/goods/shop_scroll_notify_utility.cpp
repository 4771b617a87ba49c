#include "shop/goods/shop_scroll_notify_utility.h"

#include <ctime>

#include "core/device_clock.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/profile_values.h"
#include "shop/goods/shop_scroll_manager.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/OfferType.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"

namespace ShopScrollNotifyUtility {
namespace {

constexpr int64_t kDay = 86400;

int64_t Stored(const Settings& settings, const char* key, const std::string& name) {
  const auto& profile = settings.Profile();
  if (!profile) return 0;
  auto map = ProfileValues::GetIntMap(*profile, key);
  auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}

void Store(const Settings& settings, const char* key, const std::string& name) {
  const auto& profile = settings.Profile();
  if (!profile) return;
  auto map = ProfileValues::GetIntMap(*profile, key);
  map[name] = LocalNow();
  ProfileValues::SetIntMap(*profile, key, map);
}

}  // namespace

int64_t LocalNow() {
  int64_t utc = DeviceUtcMs() / 1000;
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  return localtime_r(&t, &local) ? utc + local.tm_gmtoff : utc;
}

int64_t GetLastTimeView(const Settings& settings, const std::string& categoryName) {
  return Stored(settings, LastCategoryViewTimesKey, categoryName);
}

int64_t GetLastTimeAdView(const Settings& settings, const std::string& categoryName) {
  return Stored(settings, LastAdViewTimesKey, categoryName);
}

void UpdateLastTimeAdView(const Settings& settings, const std::string& categoryName) {
  Store(settings, LastAdViewTimesKey, categoryName);
}

bool TryGetTabContentHash(const Settings& settings, const std::string& categoryName,
                          std::string& hash) {
  const auto& profile = settings.Profile();
  if (!profile) return false;
  auto map = ProfileValues::GetTextMap(*profile, ShopScrollManager::TabsContentHashKey);
  auto it = map.find(categoryName);
  if (it == map.end()) return false;
  hash = it->second;
  return true;
}

bool IsShowTodayRequired(int64_t lastTime, int64_t now) {
  int64_t midnight = now - ((now % kDay) + kDay) % kDay;
  return lastTime < midnight + 4 * 3600 - kDay;
}

bool HasNewOffers(const Settings& settings, int64_t lastViewTime) {
  const auto& profile = settings.Profile();
  if (!profile || !profile->Thrift() || !profile->Thrift()->SpecialOffers()) return false;
  for (const auto& offer : *profile->Thrift()->SpecialOffers()) {
    if (!offer || offer->CreationTime() <= lastViewTime) continue;
    switch (offer->Type()) {
      case wire::OfferType::CAREER:
      case wire::OfferType::DRIFT:
      case wire::OfferType::BLUEPRINT:
        return true;
      case wire::OfferType::DRIFT_UPGRADE: {
        const auto& drift = offer->DriftUpgradeOffer();
        if (drift && profile->PlayerCars && profile->PlayerCars->GetCarById(drift->PlayerCarId()))
          return true;
        break;
      }
      default:
        break;
    }
  }
  return false;
}

}  // namespace ShopScrollNotifyUtility
