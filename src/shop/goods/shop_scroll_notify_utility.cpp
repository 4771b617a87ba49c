/*
 * Decides which shop tabs call for a look and adds them up into one badge number. View times, ad
 * times and tab hashes live in maps held by the profile's values, with the tab's name as the key.
 * Tile tests feed the per-tab checks, those feed the per-category ones, and GetTotalCount sums the
 * results. What counts as due depends on the Update functions having stamped a tab earlier, as a
 * missing time reads as 0 and so as long ago. Stamps come from LocalNow, so days turn at the
 * device's local midnight.
 */
#include "shop/goods/shop_scroll_notify_utility.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/time/device_clock.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/crates/crates.h"
#include "services/video_offers_manager.h"
#include "shop/goods/profile_values.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_utility.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/GoodPrice.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/OfferType.h"
#include "wire/OpenCratesInfo.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/SpecialOffer.h"
#include "wire/VideoOfferType.h"

namespace ShopScrollNotifyUtility {
namespace {

constexpr int64_t kDay = 86400;

// Without a profile or an entry the answer is 0, which reads as a view in 1970, so
// IsShowTodayRequired finds a tab that was never opened due.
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
  // SetIntMap is handed the complete map for the key, so the other tabs' times are read first and
  // go back with the changed one.
  auto map = ProfileValues::GetIntMap(*profile, key);
  map[name] = LocalNow();
  ProfileValues::SetIntMap(*profile, key, map);
}

}  // namespace

int64_t LocalNow() {
  int64_t utc = DeviceUtcMs() / 1000;
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  // tm_gmtoff is the offset east of UTC in seconds, daylight saving included: at UTC+2 a clock of
  // 1000 becomes 8200. The result is a wall-clock number, not a Unix time, and it shifts when the
  // device changes time zone. If the conversion fails, plain UTC is used.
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

void UpdateLastTimeAdViewByGood(const Settings& settings, const ShopScrollManager& shop,
                                const std::string& goodId) {
  // A good that sits in no tab leaves the stored times as they are.
  if (auto tab = shop.TryFindCategoryByGood(goodId)) UpdateLastTimeAdView(settings, tab->Name());
}

void UpdateLastTimeView(const Settings& settings, const std::string& categoryName) {
  Store(settings, LastCategoryViewTimesKey, categoryName);
}

void UpdateTabContentHash(const Settings& settings, const std::string& categoryName,
                          const std::string& hash) {
  const auto& profile = settings.Profile();
  if (!profile) return;
  auto map = ProfileValues::GetTextMap(*profile, ShopScrollManager::TabsContentHashKey);
  // The hash is stored as given; IsTabContentChanged evens out letter case when it compares.
  map[categoryName] = hash;
  ProfileValues::SetTextMap(*profile, ShopScrollManager::TabsContentHashKey, map);
}

// `hash` is written only on success. The entry's presence decides the result, so a stored empty
// text still returns true.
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
  // The remainder is taken twice because % keeps the sign of a negative `now`; this way the result
  // is the midnight at or before it.
  int64_t midnight = now - ((now % kDay) + kDay) % kDay;
  // With now = 200000, midnight is 172800 and the limit is 172800 + 14400 - 86400 = 100800. A view
  // at 100799 is due again, one at 100800 is not.
  return lastTime < midnight + 4 * 3600 - kDay;
}

bool HasNewOffers(const Settings& settings, int64_t lastViewTime) {
  const auto& profile = settings.Profile();
  if (!profile || !profile->Thrift() || !profile->Thrift()->SpecialOffers()) return false;
  for (const auto& offer : *profile->Thrift()->SpecialOffers()) {
    // An offer created in the very second of the last view counts as seen.
    if (!offer || offer->CreationTime() <= lastViewTime) continue;
    switch (offer->Type()) {
      case wire::OfferType::CAREER:
      case wire::OfferType::DRIFT:
      case wire::OfferType::BLUEPRINT:
        return true;
      case wire::OfferType::DRIFT_UPGRADE: {
        const auto& drift = offer->DriftUpgradeOffer();
        // A drift upgrade is news only while its car is in the player's garage; otherwise the
        // break leaves the switch and the loop goes on to the next offer.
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

namespace {

template <class Test>
bool AnyActiveTile(const wire::GoodShopTabConfig& tab, const ShopScrollManager& shop, Test test) {
  if (!tab.Tiles()) return false;
  for (const auto& tile : *tab.Tiles()) {
    // Null and inactive tiles and goods that can't be found are passed over, so `test` gets a good
    // that is not null. The walk ends at the first match.
    if (!tile || !tile->Active()) continue;
    if (auto good = shop.TryFindGood(tile->GoodId()); good && test(good)) return true;
  }
  return false;
}

}  // namespace

bool IsTabHasShowingTile(const wire::GoodShopTabConfig& tab, const ShopScrollManager& shop) {
  return AnyActiveTile(tab, shop,
                       [&](const auto& good) { return shop.IsAvailableToDisplay(good); });
}

bool HasAnyFreeGood(const ShopScrollManager& shop, const wire::GoodShopTabConfig& tab) {
  return AnyActiveTile(tab, shop, [&](const auto& good) {
    return shop.IsAvailable(good) && good->Price() && good->Price()->Free();
  });
}

bool HasAnyForAd(const ShopScrollManager& shop, VideoOffersManager& videoOffers,
                 const wire::GoodShopTabConfig& tab) {
  // Checked before the tiles, since without purchase videos no good can be had by watching.
  if (!videoOffers.IsSupported() || !videoOffers.IsActive(wire::VideoOfferType::PURCHASE))
    return false;
  return AnyActiveTile(tab, shop, [&](const auto& good) {
    return shop.IsAvailable(good) && good->Price() && good->Price()->HasAdViewTimes() &&
           shop.IsAvailableByPriceAd(good);
  });
}

bool IsTabWithAnyFreeAndAdRequiredToView(const wire::GoodShopTabConfig& tab,
                                         const Settings& settings, const ShopScrollManager& shop,
                                         VideoOffersManager& videoOffers) {
  // A free good makes the tab due however recently it was viewed; the stored times matter only for
  // ad goods.
  if (HasAnyFreeGood(shop, tab)) return true;
  // Either old time is enough: a tab opened today whose ad was last watched three days ago is
  // still due. The mark goes away once both times are recent.
  return HasAnyForAd(shop, videoOffers, tab) &&
         (IsShowTodayRequired(GetLastTimeView(settings, tab.Name())) ||
          IsShowTodayRequired(GetLastTimeAdView(settings, tab.Name())));
}

bool IsCategoryWithAnyFreeAndAdRequiredToView(const std::string& categoryName,
                                              const Settings& settings,
                                              const ShopScrollManager& shop,
                                              VideoOffersManager& videoOffers) {
  auto tab = shop.TryFindCategory(categoryName);
  return tab && tab->Active() &&
         IsTabWithAnyFreeAndAdRequiredToView(*tab, settings, shop, videoOffers);
}

bool IsGoldRequiredToView(const Settings& settings, const ShopScrollManager& shop,
                          VideoOffersManager& videoOffers, int64_t) {
  return IsCategoryWithAnyFreeAndAdRequiredToView("Goldpack", settings, shop, videoOffers);
}

bool IsCashRequiredToView(const Settings& settings, const ShopScrollManager& shop,
                          VideoOffersManager& videoOffers, int64_t) {
  return IsCategoryWithAnyFreeAndAdRequiredToView("Cashpacks", settings, shop, videoOffers);
}

bool IsFreeRequiredToView(const Settings&, VideoOffersManager& videoOffers, int64_t) {
  return ShopScrollUtility::CheckVideoOfferCategoryForView(videoOffers);
}

bool IsTabContentChanged(const Ptr<wire::GoodShopTabConfig>& tab, const Settings& settings,
                         ShopScrollManager& shop) {
  std::string stored;
  // The null test comes first because the lookup needs the tab's name. Without a stored hash there
  // is nothing to compare with, so the tab counts as unchanged.
  if (!tab || !TryGetTabContentHash(settings, tab->Name(), stored)) return false;
  const std::string current = shop.GetTabContentHash(tab);
  auto lower = [](std::string text) {
    // Case is levelled so that "AB12" equals "ab12". The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  return lower(current) != lower(stored);
}

bool IsCustomCategoryRequiredToView(const Ptr<wire::GoodShopTabConfig>& tab,
                                    const Settings& settings, ShopScrollManager& shop) {
  // A tab without a stored view time is due through the first test, even though it has no hash to
  // compare.
  return tab && (IsShowTodayRequired(GetLastTimeView(settings, tab->Name())) ||
                 IsTabContentChanged(tab, settings, shop));
}

bool IsOffersRequiredToView(const Settings& settings) {
  // Without active offers the strip has nothing to show, so the stored time isn't consulted.
  if (ShopScrollUtility::GetActiveOffersCount(settings) <= 0) return false;
  const int64_t last = GetLastTimeView(settings, "offers");
  return IsShowTodayRequired(last) || HasNewOffers(settings, last);
}

bool IsCratesRequiredToView(const Settings& settings, const GiftsManager& gifts) {
  // With no config loaded the prize box rule applies, as it does when crates are switched off.
  if (!settings.Config() || !settings.Config()->UseCrateInsteadPrizeBox())
    return ShopScrollUtility::IsBasicPrizeBoxAvailable(gifts);
  const auto& profile = settings.Profile();
  if (!profile || !profile->Thrift() || !profile->Thrift()->OpenCratesInfo()) return false;
  const auto& config = settings.Config()->GetThriftData();
  // The result is a remaining time, so 0 or less means the crate can be opened now. A missing
  // config is passed on as null.
  return Crates::CratesHelper::GetTimeToFreeCrate(profile->Thrift()->OpenCratesInfo().get(),
                                                  config ? config->CrateConfig().get() : nullptr,
                                                  settings.CurrentServerTimestamp()) < 1;
}

int32_t GetTotalCount(const Settings& settings, ShopScrollManager& shop,
                      VideoOffersManager& videoOffers, const GiftsManager& gifts) {
  // Stays at -1 when the catalogue isn't there, the same start as a catalogue with no due tab.
  int32_t count = -1;
  const auto& goods = shop.PurchaseGoods;
  if (goods && goods->Shop() && goods->Shop()->Tabs()) {
    int32_t tabs = 0;
    for (const auto& tab : *goods->Shop()->Tabs()) {
      // Well-known categories are left out here because the checks after the loop deal with them;
      // counting them in both places would add them twice.
      if (!tab || ShopScrollUtility::IsWellKnownCategory(tab->Name()) || !tab->Active()) continue;
      if (IsCustomCategoryRequiredToView(tab, settings, shop) && IsTabHasShowingTile(*tab, shop))
        ++tabs;
    }
    // Three due tabs start the count at 2, and a due cash tab then makes it 3.
    count = tabs - 1;
  }
  if (IsCategoryWithAnyFreeAndAdRequiredToView("Cashpacks", settings, shop, videoOffers)) ++count;
  if (IsCategoryWithAnyFreeAndAdRequiredToView("Goldpack", settings, shop, videoOffers)) ++count;
  if (IsOffersRequiredToView(settings)) ++count;
  if (ShopScrollUtility::CheckVideoOfferCategoryForView(videoOffers)) ++count;
  if (IsCratesRequiredToView(settings, gifts)) ++count;
  // With nothing due the count is still -1, which is raised to 0 for the badge.
  return std::max(count, 0);
}

}  // namespace ShopScrollNotifyUtility
