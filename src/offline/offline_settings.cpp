/*
 * Answers the game's questions about time and prices from the device and from built-in tables. The
 * constructor takes over only the client version code from the former root and fills the price
 * list through InitPriceList, which GetPrice runs again when an id is missing. AddPrice never
 * replaces a listed entry, and that makes the refill repeatable. Car prices take a separate path:
 * AddCarPrice collects them in a map of its own and hands the whole map to the base class.
 */
#include "offline/offline_settings.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "core/log.h"
#include "core/time/device_clock.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "wire/Consumable.h"
#include "wire/CrewSpeciality.h"
#include "wire/Price.h"
#include "wire/network_common_constants.h"
#include "wire/network_crew_constants.h"

REFLECT(OfflineSettings, Settings);

namespace {

// Only the premium amount is set; the funds amount stays unset.
Ptr<wire::Price> Premium(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

// Seconds to add to UTC to get local time, positive east of Greenwich: 7200 at UTC+2. The offset
// is looked up for the given moment, so daylight saving is counted. A failed conversion gives 0,
// which leaves the time in UTC.
int64_t LocalOffsetSeconds(int64_t utcSeconds) {
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace

int64_t LocalTimestampNow() {
  int64_t utc = DeviceUtcMs() / 1000;
  return utc + LocalOffsetSeconds(utc);
}

OfflineSettings::OfflineSettings(const Settings* current) {
  if (current) ClientVersionCode = current->ClientVersionCode;
  InitPriceList();
}

OfflineSettings::~OfflineSettings() = default;

void OfflineSettings::Persist() {}

void OfflineSettings::UpdateProfilesBackup() {}

int64_t OfflineSettings::CurrentServerTime() const {
  int64_t utcMs = DeviceUtcMs();
  // The offset is looked up in seconds and added in milliseconds: at UTC+2, 7200 becomes
  // 7,200,000.
  return utcMs + LocalOffsetSeconds(utcMs / 1000) * 1000;
}

int64_t OfflineSettings::CurrentServerTimestamp() const {
  return CurrentServerTime() / 1000;
}

// The qualified calls reach the base look-up; an unqualified one would come back here without end.
// The empty price at the end is made anew for each call and is not listed, so a change to it is
// lost.
Ptr<wire::Price> OfflineSettings::GetPrice(int32_t id) const {
  if (auto price = Settings::GetPrice(id)) return price;
  // The list refills itself on demand; this changes no state a caller can tell apart.
  const_cast<OfflineSettings*>(this)->InitPriceList();
  if (auto price = Settings::GetPrice(id)) return price;
  return New<wire::Price>();
}

void OfflineSettings::AddPrice(int32_t id, Ptr<wire::Price> price) {
  auto& list = PriceListEntries();
  // The first price under an id stays, so a refill cannot undo one that was listed earlier.
  if (!list.Contains(id)) list.Set(id, std::move(price));
}

// The higher of the class price and the power price counts. Class level 2 gives 1500; with 100 kW
// the power gives 600, so the car costs 1500 funds or 30 premium, while 400 kW gives 2400 funds or
// 48 premium.
void OfflineSettings::AddCarPrice(int32_t carId, int32_t classLevel, float powerKw) {
  const int32_t byClass = 500 * (classLevel + 1);
  const int32_t byPower =
      powerKw > 0 ? static_cast<int32_t>(std::lround(powerKw * 6 / 100)) * 100 : 0;
  const int32_t funds = std::max(byClass, byPower);
  auto price = New<wire::Price>();
  price->SetAmount(funds);
  // Both candidate prices are multiples of 100, so the division leaves no remainder.
  price->SetPremiumAmount(funds / 50);
  if (!carPrices_) carPrices_ = New<Map<int32_t, Ptr<wire::Price>>>();
  // The map keeps the cars added so far, since the complete map is handed on each time. Adding a
  // car id again replaces its price.
  carPrices_->Set(carId, price);
  UpdateCarPriceList(carPrices_);
}

Ptr<wire::Price> OfflineSettings::StoredCarEntityPrice(int32_t id) {
  const Ptr<wire::Price>* price = CarEntityPriceListEntries().Find(id);
  return price ? *price : nullptr;
}

void OfflineSettings::InitPriceList() {
  // What waking a resting member costs; the promoter and the manager are the ones woken.
  auto awakePriceId = [](wire::CrewSpeciality speciality, int32_t fallback) {
    // The table may be null or lack the speciality; the fallback id then still gives the waking
    // price a place in the list.
    const auto& table = wire::network_crewConstants::CREW_AWAKE_PRICELIST();
    return table && table->Contains(speciality) ? table->Get(speciality) : fallback;
  };
  const int32_t promoterAwake = awakePriceId(wire::CrewSpeciality::PROMOTER, 2001);
  const int32_t managerAwake = awakePriceId(wire::CrewSpeciality::MANAGER, 2002);
  const std::pair<int32_t, int32_t> entries[] = {
      {wire::network_commonConstants::MARKET_RECALL_PRICE_ID, 1},
      {wire::network_commonConstants::MARKET_ADDITIONAL_SLOT_PRICE_ID, 2},
      {wire::network_commonConstants::INVENTORY_ADDITIONAL_SLOT_PRICE_ID, 3},
      // New market lots at once, before the list's cooldown is over.
      {wire::network_commonConstants::RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID, 2},
      // The manager's packages cost what the promoter's do.
      {wire::network_crewConstants::CREW_MANAGER_10_RACES_PRICE_ID, 6},
      {wire::network_crewConstants::CREW_MANAGER_50_RACES_PRICE_ID, 40},
      {wire::network_crewConstants::CREW_MANAGER_200_RACES_PRICE_ID, 150},
      {wire::network_crewConstants::CREW_PROMOTER_10_RACES_PRICE_ID, 6},
      {wire::network_crewConstants::CREW_PROMOTER_50_RACES_PRICE_ID, 40},
      {wire::network_crewConstants::CREW_PROMOTER_200_RACES_PRICE_ID, 150},
      {promoterAwake, 5},
      {managerAwake, 5},
      // An hour of the mechanic's rest ended at once.
      {wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, 10},
      {kFreeGoldPriceListId, 1},
      {kRacerSpeedUpPriceListId, 10},
  };
  // The second number of each pair is an amount of premium currency, never of funds.
  for (const auto& [id, premium] : entries) AddPrice(id, Premium(premium));
  // The underground's boosters, bought for the next race.
  const std::pair<wire::CarBooster, int32_t> boosters[] = {
      {wire::CarBooster::POWER_BOOST, 6},
      {wire::CarBooster::GRIP_BOOST, 5},
      {wire::CarBooster::NITRO_BOOST, 5},
      {wire::CarBooster::PERFECT_RT_BOOST, 8},
  };
  for (const auto& [kind, premium] : boosters)
    AddPrice(UndergroundChallengeRules::BoosterPriceId(kind), Premium(premium));
  // One kit's gold: an install short of kits is paid for in gold at this rate, never free.
  const std::pair<wire::Consumable, int32_t> kits[] = {
      {wire::Consumable::ENGINE_UPGRADE_KIT, 3},
      {wire::Consumable::TRANSMISSION_UPGRADE_KIT, 3},
      {wire::Consumable::TIRE_PREP, 2},
      {wire::Consumable::NITROUS_KIT, 2},
      {wire::Consumable::WEIGHT_REDUCTION_KIT, 2},
  };
  const auto& kitPrices = wire::network_commonConstants::CONSUMABLE_PRICELIST_V2();
  // A kit's price is listed under the id the shared kit table gives it, so a kit missing from that
  // table has no id to use and is passed over.
  for (const auto& [kind, premium] : kits)
    if (kitPrices && kitPrices->Contains(kind)) AddPrice(kitPrices->Get(kind), Premium(premium));
}
