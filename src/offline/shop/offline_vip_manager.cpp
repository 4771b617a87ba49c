/*
 * Sells VIP time, builds the VIP configuration and works out level-ups, all on records held by the
 * settings and the profile. InitVipConfing replaces the settings' configuration as a whole, so
 * prizes or bonuses given to a level must be set after it, not before. The Create functions build
 * fresh records for it. Time is added to a status in one place, AddActiveTimeToVipStatus, which
 * serves both the gold purchase and the hours won by levelling up. A purchase writes the profile
 * and announces the change, while AddVipPointsToProfile announces nothing and leaves storing its
 * result to the caller.
 */
#include "offline/shop/offline_vip_manager.h"

#include <algorithm>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/random.h"
#include "offline/offline_prize_parts.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/not_enough/not_enough_popup.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/EventType.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusInAppAccess.h"
#include "wire/VipBonusInAppAmount.h"
#include "wire/VipBonusInAppVipPoints.h"
#include "wire/VipBonusRaceConsumables.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"
#include "wire/VipStatusPurchase.h"
#include "wire/VipStatusPurchaseConfig.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

REFLECT(OfflineVipManager, VipManager);

OfflineVipManager::OfflineVipManager() = default;
OfflineVipManager::~OfflineVipManager() = default;

namespace {

// Seconds in a day, held in 64 bits so that the product with a day count is 64-bit too; 30 days
// make 2,592,000.
constexpr int64_t kDay = 86400;

Ptr<List<std::string>> Texts(const std::vector<std::string>& items) {
  auto list = New<List<std::string>>();
  for (const auto& item : items) list->Add(item);
  return list;
}

// The description pattern of the server's bonus texts: ",," and thirteen quoted "{1}".
Ptr<wire::Variant> Description(const std::string& text) {
  // No comma goes before the first quoted entry, so the result begins ,,"{1}","{1}" and its first
  // two comma-separated entries are empty. The real text travels apart from the pattern, as the
  // single item of the string list.
  std::string pattern = ",,";
  for (int i = 0; i < 13; ++i) pattern += std::string(i ? "," : "") + "\"{1}\"";
  auto variant = New<wire::Variant>();
  variant->SetValue_string(pattern);
  variant->SetValue_string_list(Texts({text}));
  return variant;
}

// Gold and cash packs only: each level's amount bonus covers these ids, while the lifetime passes
// belong to the access bonus of the last level.
const std::vector<std::string> kCurrencyPacks = {
    "stv.gold.racer",    "stv.gold.professional", "stv.gold.champion",     "stv.gold.legend",
    "stv.gold.ultimate", "stv.cash.racer",        "stv.cash.professional", "stv.cash.champion",
    "stv.cash.legend",   "stv.cash.ultimate"};

}  // namespace

// Changes the given status in place and returns it. With no interval, now = 1000 and 86400 seconds
// give 1000 to 87400; the same call again moves the end to 173800, because now counts only when
// the interval is first made.
Ptr<wire::VipStatus> OfflineVipManager::AddActiveTimeToVipStatus(Ptr<wire::VipStatus> status,
                                                                 int64_t seconds, int64_t now) {
  if (!status) status = New<wire::VipStatus>();
  if (!status->ActiveInterval()) {
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(static_cast<int32_t>(now));
    interval->SetEnds(static_cast<int32_t>(now));
    status->SetActiveInterval(interval);
  }
  const auto& interval = status->ActiveInterval();
  interval->SetEnds(static_cast<int32_t>(interval->Ends() + seconds));
  return status;
}

void OfflineVipManager::PurchaseVipStatusForGold(const Ptr<wire::VipStatusPurchase>& purchase,
                                                 Callback<> onSuccess, Callback<>) {
  const auto& profile = settings->Profile();
  if (!purchase || !profile) return;
  // A negative balance counts as nothing held, so the shortfall never exceeds the price: with -20
  // in the profile and an offer of 5, the popup is told 5, not 25.
  int32_t held = std::max(profile->PremiumFunds(), 0);
  if (held < purchase->Gold()) {
    Log::InfoFormat("Not enough premium funds for VIP time: {0} missing", purchase->Gold() - held);
    OpenNotEnoughPopup(true, purchase->Gold() - held);
    return;
  }
  const auto& record = profile->Thrift();
  // An existing record is extended rather than replaced, so the player's level and points outlive
  // the purchase.
  auto vip = record->Vip() ? record->Vip() : New<wire::Vip>();
  vip->SetStatus(AddActiveTimeToVipStatus(vip->Status(), purchase->Days() * kDay,
                                          settings->CurrentServerTimestamp()));
  record->SetVip(vip);
  record->SetPremiumFunds(profile->PremiumFunds() - purchase->Gold());
  // Listeners are told only once both the new end time and the lower balance are in the record;
  // the buyer's callback runs after them.
  appEventDispatcher->FireOnProfileUpdate(profile);
  onSuccess.Fire();
}

// An empty optional leaves its field unset, while a 0 sets the field to zero, so the two are not
// interchangeable for code that asks whether a field is present.
Ptr<wire::VipBonus> OfflineVipManager::CreateVipBonus(wire::VipBonusType type,
                                                      const std::string& text,
                                                      std::optional<std::string> text2,
                                                      std::optional<int32_t> value,
                                                      std::optional<int32_t> value2) {
  auto bonus = New<wire::VipBonus>();
  bonus->SetType(type);
  bonus->SetDescription(Description(text));
  if (text2) bonus->SetDescription2(Description(*text2));
  if (value) bonus->SetValue(*value);
  if (value2) bonus->SetValue2(*value2);
  return bonus;
}

// The percentage is stored as the bonus value. The "+{1}%" text keeps its placeholder, since
// nothing here fills the number in.
Ptr<wire::VipBonus> OfflineVipManager::CreateInAppAmountBonus(
    int32_t percent, const std::vector<std::string>& productIds) {
  auto bonus =
      CreateVipBonus(wire::VipBonusType::IN_APP_AMOUNT, "* InApp Bonus", "+{1}%", percent, 0);
  auto amount = New<wire::VipBonusInAppAmount>();
  amount->SetPurchaseProductIds(Texts(productIds));
  bonus->SetInAppAmount(amount);
  return bonus;
}

Ptr<wire::VipBonus> OfflineVipManager::CreateInAppVipPointsBonus(
    int32_t percent, const std::vector<std::string>& productIds) {
  auto bonus = CreateVipBonus(wire::VipBonusType::IN_APP_VIP_POINTS, "* Vip Points Bonus", "+{1}%",
                              percent, 0);
  auto points = New<wire::VipBonusInAppVipPoints>();
  points->SetPurchaseProductIds(Texts(productIds));
  bonus->SetInAppVipPoints(points);
  return bonus;
}

// This bonus is told apart by its product ids alone: it gets no second description, and both
// values are set to zero.
Ptr<wire::VipBonus> OfflineVipManager::CreateInAppAccessBonus(
    const std::vector<std::string>& productIds) {
  auto bonus = CreateVipBonus(wire::VipBonusType::IN_APP_ACCESS, "* Lifetime Pass Access",
                              std::nullopt, 0, 0);
  auto access = New<wire::VipBonusInAppAccess>();
  access->SetPurchaseProductIds(Texts(productIds));
  bonus->SetInAppAccess(access);
  return bonus;
}

// The value and the chance travel in the bonus's two general fields, in that order; the event
// types go into a nested record.
Ptr<wire::VipBonus> OfflineVipManager::CreateRaceConsumablesBonus(
    int32_t value, int32_t chance, const std::vector<wire::EventType>& types) {
  auto bonus = CreateVipBonus(wire::VipBonusType::RACE_CONSUMABLES, "* Additional Race Consumables",
                              std::nullopt, value, chance);
  auto consumables = New<wire::VipBonusRaceConsumables>();
  auto list = New<List<wire::EventType>>();
  for (auto type : types) list->Add(type);
  consumables->SetEventTypes(list);
  bonus->SetRaceConsumables(consumables);
  return bonus;
}

// The index counts from 0 and the level from 1: index 0 gives level 1 at 200 points, index 5 gives
// level 6 at 2700. Without random prizes the level has no prize at all, so readers must check for
// one.
Ptr<wire::VipLevelConfig> OfflineVipManager::CreateVipLevelConfig(int32_t index,
                                                                  bool randomPrizes) const {
  auto level = New<wire::VipLevelConfig>();
  level->SetLevel(index + 1);
  level->SetVipPoints(200 + 500 * index);
  if (randomPrizes) {
    // Three kinds, repeats allowed; never funds.
    std::vector<PrizeType> kinds;
    // The draw uses the enum's numbers: starting at 1 leaves out Funds, which is 0, though
    // PremiumFunds can still come up. Renumbering PrizeType changes what is drawn.
    for (int i = 0; i < 3; ++i)
      kinds.push_back(static_cast<PrizeType>(Random::Shared().Range(1, 15)));
    level->SetPrize(CreatePrize(kinds));
  }
  auto bonuses = New<List<Ptr<wire::VipBonus>>>();
  bonuses->Add(CreateInAppAmountBonus(10, kCurrencyPacks));
  // Both numbers grow with the index: level 1 gets value 0 and chance 0, level 6 gets value 5 and
  // chance 10.
  bonuses->Add(CreateRaceConsumablesBonus(index, 2 * index, {wire::EventType::CAREER}));
  bonuses->Add(CreateVipBonus(wire::VipBonusType::VIP_AVATAR_FRAME, "* Special Avatar Frame",
                              std::nullopt, 0, 0));
  bonuses->Add(
      CreateVipBonus(wire::VipBonusType::MARKET_SLOT, "* Additional Market Slot", "+{1}", 10, 0));
  bonuses->Add(
      CreateVipBonus(wire::VipBonusType::ANALYZE_BLUEPRINT, "Analyze print", std::nullopt, 0, 0));
  level->SetBonuses(bonuses);
  return level;
}

void OfflineVipManager::InitVipConfing(bool active, bool statusFree, bool randomPrizes) {
  auto config = New<wire::VipConfig>();
  config->SetActive(active);
  config->SetStatusFree(statusFree);
  auto purchases = New<wire::VipStatusPurchaseConfig>();
  purchases->SetActive(true);
  purchases->SetPurchases(New<List<Ptr<wire::VipStatusPurchase>>>());
  for (auto [days, gold] : {std::pair{10, 5}, std::pair{30, 50}}) {
    auto offer = New<wire::VipStatusPurchase>();
    offer->SetDays(days);
    offer->SetGold(gold);
    purchases->Purchases()->Add(offer);
  }
  config->SetVipStatusPurchase(purchases);
  config->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
  for (int32_t i = 0; i < 6; ++i) config->Levels()->Add(CreateVipLevelConfig(i, randomPrizes));
  // Relies on the loop above having added at least one level. Each level owns its bonus list, so
  // the addition reaches the last one only.
  config->Levels()->Items().back()->Bonuses()->Add(
      CreateInAppAccessBonus({"stv.gold.lifetime.pass", "stv.gold.lifetime.pass.discount.monthly",
                              "stv.gold.lifetime.pass.discount.yearly"}));
  settings->VipConfig = config;
}

// Builds a new VIP record instead of editing the old one, and hands it to the profile as an
// update. An active status lasts one day from now; when status is free for everyone, no interval
// is written.
void OfflineVipManager::SetCurrentVipLevelAndPoints(int32_t level, int32_t points, bool active,
                                                    bool showPopup) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  auto vip = New<wire::Vip>();
  vip->SetLevel(level);
  vip->SetPoints(points);
  if (active && !IsVipStatusFree()) {
    int64_t now = settings->CurrentServerTimestamp();
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(static_cast<int32_t>(now));
    interval->SetEnds(static_cast<int32_t>(now + kDay));
    auto status = New<wire::VipStatus>();
    status->SetActiveInterval(interval);
    vip->SetStatus(status);
  }
  // Noted before the profile update, so that whatever reacts to the new level already finds it
  // marked as seen.
  if (!showPopup) SetLastSeenVipLevelPopup(level);
  auto delta = New<wire::Profile>();
  // The delta names just the VIP record and a version one above the profile's current one.
  delta->SetVersion(profile->Version() + 1);
  delta->SetVip(vip);
  profile->Update(delta);
}

Ptr<wire::Prize> OfflineVipManager::CreatePrize(const std::vector<PrizeType>& kinds) {
  using namespace OfflinePrizeParts;
  auto prize = New<wire::Prize>();
  // Only presence counts, so a kind listed twice gives the same prize as once, and three random
  // kinds can yield fewer than three entries.
  auto has = [&](PrizeType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  // Each kind gives one entry, and a later kind of the same list replaces it.
  auto consumables = [&](wire::Consumable consumable, int32_t amount) {
    prize->SetConsumables(Consumables({{consumable, amount}}));
  };
  if (has(PrizeType::Funds)) prize->SetFunds(1200);
  // The order of these tests decides which entry stays, not the order of the list:
  // {ConsumablesTire, Consumables} first sets 2 engine kits, then replaces them with 6 tire preps.
  if (has(PrizeType::Consumables)) consumables(wire::Consumable::ENGINE_UPGRADE_KIT, 2);
  if (has(PrizeType::ConsumablesEngine)) consumables(wire::Consumable::ENGINE_UPGRADE_KIT, 3);
  if (has(PrizeType::ConsumablesNitrous)) consumables(wire::Consumable::NITROUS_KIT, 5);
  if (has(PrizeType::ConsumablesTire)) consumables(wire::Consumable::TIRE_PREP, 6);
  if (has(PrizeType::ConsumablesTransmission))
    consumables(wire::Consumable::TRANSMISSION_UPGRADE_KIT, 6);
  if (has(PrizeType::WildCards))
    prize->SetWildCards(WildCards({wire::WildCardType::BLUEPRINT_BLUE}));
  if (has(PrizeType::PrizeCars)) prize->SetPrizeCars(PrizeCars(-2, 333));
  // Coming after PrizeCars, this replaces that kind's car list when both are asked for.
  if (has(PrizeType::RandomCar)) {
    prize->SetRandomCar(true);
    prize->SetPrizeCars(PrizeCars(4));
  }
  if (has(PrizeType::PrizeBoxes)) prize->SetPrizeBoxes(PrizeBoxes({wire::PrizeBoxType::BASIC}));
  if (has(PrizeType::CarBoosters))
    prize->SetCarBoosters(CarBoosters({wire::CarBooster::GRIP_BOOST}));
  if (has(PrizeType::CarBoosterPower))
    prize->SetCarBoosters(CarBoosters({wire::CarBooster::POWER_BOOST}));
  if (has(PrizeType::PremiumFunds)) prize->SetPremiumFunds(10);
  if (has(PrizeType::Coupons)) prize->SetCoupons(Coupons({{wire::Coupon::CUSTOMIZATION, 10}}));
  // Counted in hours, unlike the seconds of a status; AddVipPointsToProfile multiplies by 3600, so
  // this is one day.
  if (has(PrizeType::VipStatusHours)) prize->SetVipStatusHours(24);
  return prize;
}

// Edits the level's configuration in place; a level that is not found is ignored.
void OfflineVipManager::SetPrizesForVipLevel(int32_t level, const Ptr<wire::Prize>& prize) {
  if (auto config = GetVipLevelConfig(level)) config->SetPrize(prize);
}

void OfflineVipManager::SetBonusesForVipLevel(int32_t level,
                                              const Ptr<List<Ptr<wire::VipBonus>>>& bonuses) {
  if (auto config = GetVipLevelConfig(level)) config->SetBonuses(bonuses);
}

int32_t OfflineVipManager::GetVipLevelPoints(int32_t level) const {
  auto config = GetVipLevelConfig(level);
  return config ? config->VipPoints() : 0;
}

// An existing VIP record is changed in place and returned. When the profile has none, the new
// record is returned without being attached to the profile.
Ptr<wire::Vip> OfflineVipManager::AddVipPointsToProfile(int32_t points) const {
  if (!IsVipConfigActive()) return nullptr;
  const auto& profile = settings->Profile();
  auto current = profile && profile->Thrift() ? profile->Thrift()->Vip() : nullptr;
  auto vip = current ? current : New<wire::Vip>();
  int32_t level = vip->Level();
  const auto& levels = VipConfig()->Levels();
  // The number of the highest level, or 0 without levels; at 0 the loop below cannot raise anyone
  // and the points just add up.
  int32_t last =
      levels && !levels->empty() && levels->Items().back() ? levels->Items().back()->Level() : 0;
  int32_t count = VipConfigLevelsCount();
  auto pointsOf = [this](int32_t l) {
    auto config = GetVipLevelConfig(l);
    return config ? config->VipPoints() : 0;
  };
  // At the last level the fallback number has no effect, as the loop also requires a level below
  // the last.
  int32_t threshold = level < last ? pointsOf(level + 1) : 10;
  int32_t sum = vip->Points() + points;
  int64_t now = settings->CurrentServerTimestamp();
  // Each level's cost is taken off the sum. With costs of 200, 700 and 1200, a player at level 0
  // with no points who gains 1000 pays 200, then 700, and stops at level 2 with 100 left. The next
  // cost is looked up before the level is raised, hence level + 2.
  while (sum >= threshold && level < last) {
    sum -= threshold;
    threshold = level + 2 < count ? pointsOf(level + 2) : sum;
    ++level;
    // Each level passed grants its own VIP hours, so two levels with 24 hours each add two days.
    // The rest of the prize is not paid here.
    auto config = GetVipLevelConfig(level);
    if (config && config->Prize() && config->Prize()->HasVipStatusHours())
      vip->SetStatus(
          AddActiveTimeToVipStatus(vip->Status(), config->Prize()->VipStatusHours() * 3600, now));
  }
  vip->SetLevel(level);
  // Points are stored as the remainder within the level, not as a lifetime total.
  vip->SetPoints(sum);
  return vip;
}
