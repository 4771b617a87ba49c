// The offline world's configuration: what the server would send in its configuration, its
// achievement configuration and its video-offer configuration, and the stock catalogue's fill.
#include <optional>
#include <utility>
#include <vector>

#include "content/cars/car_table.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "offline/garage/offline_car_data.h"
#include "offline/offline_configuration.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/races/offline_season_manager.h"
#include "offline/shop/offline_fortune_wheel_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/AdvertisingQuestConfig.h"
#include "wire/Car.h"
#include "wire/CarBooster.h"
#include "wire/CarClassTierConfig.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/CarShopStats.h"
#include "wire/ClanRank.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/Customization.h"
#include "wire/EventType.h"
#include "wire/MarketConfig.h"
#include "wire/NotificationConfig.h"
#include "wire/NotificationType.h"
#include "wire/OfferType.h"
#include "wire/PaintFinishType.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/PromotionConfig.h"
#include "wire/RumbleConfig.h"
#include "wire/SeasonConfig.h"
#include "wire/ServerNotification.h"
#include "wire/SpecialOffer.h"
#include "wire/Surface.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

namespace {

// Reads the values from the wire schema's description of the enum, so they need not be contiguous,
// and a value added to the schema is picked up by the loops that use this.
template <class E>
std::vector<E> EveryValueOf() {
  const wire::EnumInfo& info = wire::Describe(E{});
  std::vector<E> values;
  values.reserve(info.count);
  for (uint32_t i = 0; i < info.count; ++i) values.push_back(static_cast<E>(info.entries[i].value));
  return values;
}

// A zero amount leaves its field unset instead of storing 0. ConfigPrice(1, 0) therefore carries
// funds only, and ConfigPrice(0, 0) gives a price with neither field set.
Ptr<wire::Price> ConfigPrice(int32_t funds, int32_t premium) {
  auto price = New<wire::Price>();
  if (funds) price->SetAmount(funds);
  if (premium) price->SetPremiumAmount(premium);
  return price;
}

// Each call builds a new set, so fields given the same ids do not share one object. Repeated
// values collapse into one.
Ptr<Set<int32_t>> ConfigIdSet(std::initializer_list<int32_t> values) {
  auto set = New<Set<int32_t>>();
  for (int32_t v : values) set->Add(v);
  return set;
}

Ptr<wire::TeamConfig> CreateTeamConfig() {
  using Levels = Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>;
  // Wraps a single level in a map of its own, so each league holds level ONE and no other. A
  // further level would have to be added to the returned map.
  auto levelOne = [](int32_t rating, int32_t sizeLimit, int32_t bonusPercent) {
    auto level = New<wire::TeamLeagueLevelConfig>();
    level->SetRating(rating);
    level->SetTeamSizeLimit(sizeLimit);
    level->SetPassiveBonusInPercent(bonusPercent);
    auto levels = New<Levels>();
    levels->Set(wire::TeamLeagueLevel::ONE, level);
    return levels;
  };
  // The founding form reads the silver league's first level for a founder past the street
  // licence, so the table reaches that far.
  auto entries = New<Map<wire::TeamLeague, Ptr<Levels>>>();
  // The arguments are rating, team size and passive bonus in percent: bronze starts at rating 1
  // with 30 places and 10 percent, silver at 3500 with 40 places and 12 percent.
  entries->Set(wire::TeamLeague::BRONZE, levelOne(1, 30, 10));
  entries->Set(wire::TeamLeague::SILVER, levelOne(3500, 40, 12));

  auto bonus = New<wire::TeamBonus>();
  bonus->SetActive(true);
  bonus->SetBonusPointsPrice(10);
  // Half an hour, in seconds.
  bonus->SetEffectiveTimeInSeconds(1800);
  bonus->SetExpirationTime(25000);
  bonus->SetId(123);
  bonus->SetPercent(20);
  bonus->SetRequiredRating(1);
  bonus->SetType(wire::TeamBonusType::BLUEPRINT_DROP);
  bonus->SetValue(1);
  // The team has this one bonus on offer; the list is what the configuration takes, so another
  // bonus only needs a further Add.
  auto bonuses = New<List<Ptr<wire::TeamBonus>>>();
  bonuses->Add(bonus);

  auto team = New<wire::TeamConfig>();
  team->SetEntries(entries);
  team->SetBonuses(bonuses);
  team->SetChatRefreshIntervalInSeconds(2);
  team->SetChatRefreshIntervalInSecondsWhileOnMap(2);
  team->SetTeamJoinCooldownInSeconds(2);
  return team;
}

}  // namespace

// Fills the settings' existing configuration in place instead of building a new one, so its record
// must be there once the fortune wheel has added its part. Most sections build a small record and
// attach it through `record`; the version and the surfaces go through `config`, and the prices go
// to the offline settings.
void OfflineModeManager::InitConfig() {
  auto& config = *settings->Config();
  config.SetVersion(0);
  OfflineFortuneWheelManager::InitConfig(config);
  const Ptr<wire::Config>& record = config.GetThriftData();
  auto ranks = New<List<Ptr<wire::ClanRank>>>();
  // Two ranks, each with its points: rank 0 with 100 and rank 1 with 200.
  for (auto [rank, points] : {std::pair{0, 100}, std::pair{1, 200}}) {
    auto entry = New<wire::ClanRank>();
    entry->SetRank(rank);
    entry->SetPoints(points);
    ranks->Add(entry);
  }
  record->SetClanRanks(ranks);
  record->SetInventorySlots(10);
  // The shop's free pages show the paid-survey tile, locked while no survey provider answers.
  record->SetPollfishEnabled(true);
  record->SetTeam(CreateTeamConfig());

  // The list holds a single entry, for level 3; no entries are made for levels 1 and 2. Its
  // awarded cars, unlocked cars and unlocked decals use the same ids but separate sets.
  auto level = New<wire::AchievementLevel>();
  level->SetLevel(3);
  level->SetPoints(100);
  level->SetPremiumFunds(20);
  level->SetVersion(2);
  level->SetAwardCars(ConfigIdSet({0, 2, 4}));
  level->SetUnlockCars(ConfigIdSet({0, 2, 4}));
  level->SetUnlockDecals(ConfigIdSet({0, 2, 4}));
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  levels->Add(level);
  record->SetAchievementLevels(levels);

  // These prices are stored under the shared constants' ids, not in the configuration record. Both
  // use the two currencies: hiding takes 100 funds and 123 premium, showing again 100 and 5.
  Offline().AddPrice(wire::network_commonConstants::HIDE_PROFILE_PRICE_ID, ConfigPrice(100, 123));
  Offline().AddPrice(wire::network_commonConstants::UNHIDE_PROFILE_PRICE_ID, ConfigPrice(100, 5));

  auto promotion = New<wire::PromotionConfig>();
  promotion->SetJoinTeamPopupPerRaceCount(13);
  promotion->SetRatePopupPerRaceCountObsolette(17);
  record->SetPromotion(promotion);
  // The manager's free package can be taken: without a limit it would always read as used up,
  // with no race taken. (The offline promoter's free races start used up.)
  record->SetFreeManagerRacesLimit(10);
  // How many boosters of each kind the garage holds; the inventory's booster panel counts
  // the player's against them.
  auto boosterLimits = New<Map<wire::CarBooster, int32_t>>();
  for (wire::CarBooster kind : {wire::CarBooster::POWER_BOOST, wire::CarBooster::GRIP_BOOST,
                                wire::CarBooster::NITRO_BOOST, wire::CarBooster::PERFECT_RT_BOOST})
    boosterLimits->Set(kind, 5);
  record->SetCarBoosterLimits(boosterLimits);
  auto market = New<wire::MarketConfig>();
  // Five minutes between market refreshes.
  market->SetRefreshCooldownInSeconds(300);
  record->SetMarket(market);
  record->SetMarketSlots(3);
  // What a blueprint may ask on the market, by class and colour, and an improver or a
  // suspension upgrade by class and kind.
  shop->FillBlueprintMarketPrice();
  shop->FillImproverAndSuspensionMarketPrice();

  // The list and the map are set empty instead of being left null, so code that walks them finds
  // no entries and needs no null check.
  auto notification = New<wire::NotificationConfig>();
  notification->SetServerNotifications(New<List<Ptr<wire::ServerNotification>>>());
  notification->SetNotificationDelaysInSeconds(New<Map<wire::NotificationType, int32_t>>());
  record->SetNotification(notification);

  auto racerWorks = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWorkConfig>>>();
  // The offline racer's two works: a short one and a long one with a better box.
  auto racerWork = [](wire::CrewRacerWorkType type, int32_t seconds, int32_t boxChance) {
    // Each call makes a complete work with its own rating map, so changing one work later does not
    // alter the other.
    auto work = New<wire::CrewRacerWorkConfig>();
    work->SetWorkType(type);
    work->SetWorkTimeInSeconds(seconds);
    // The rest is a quarter of the work time: 1800 seconds of work give 450 of rest, and 7200 give
    // 1800. The division is on integers and drops any remainder.
    work->SetCooldownInSeconds(seconds / 4);
    work->SetPrizeboxProbability(boxChance);
    work->SetSpeedUpPriceId(OfflineSettings::kRacerSpeedUpPriceListId);
    work->SetFavoriteClassBonusPercent(10);
    // The keys are car ratings and the values percentages: 0 gives 0, 500 gives 5 and 1500 gives
    // 10. The entry at 0 gives the lowest ratings a row of their own.
    auto byRating = New<Map<int32_t, int32_t>>();
    byRating->Set(0, 0);
    byRating->Set(500, 5);
    byRating->Set(1500, 10);
    work->SetBonusPercentByCarRating(byRating);
    return work;
  };
  // The type is given twice, as the map key and inside the work, and the two must agree.
  racerWorks->Set(wire::CrewRacerWorkType::RACE_ONE,
                  racerWork(wire::CrewRacerWorkType::RACE_ONE, 1800, 30));
  racerWorks->Set(wire::CrewRacerWorkType::RACE_TWO,
                  racerWork(wire::CrewRacerWorkType::RACE_TWO, 7200, 50));
  auto racerConfig = New<wire::CrewRacerConfig>();
  racerConfig->SetWorksConfig(racerWorks);
  record->SetRacerConfig(racerConfig);

  // Offline the mechanic draws random blueprints too.
  auto mechanicConfig = New<wire::CrewMechanicConfig>();
  mechanicConfig->SetIsRandomBlueprintAvailable(true);
  record->SetMechanicConfig(mechanicConfig);

  auto rumble = New<wire::RumbleConfig>();
  rumble->SetStatusRefreshIntervalInMillis(3000);
  record->SetRumbleConfig(rumble);
  record->SetSeasonConfig(OfflineSeasonManager::CreateSeasonConfig());
  record->SetDriftSeasonConfig(OfflineSeasonManager::CreateSeasonConfig());

  auto limits = New<Map<wire::Consumable, int32_t>>();
  // Going through the schema gives each consumable a limit of 500, so a new one needs no line
  // here.
  for (wire::Consumable c : EveryValueOf<wire::Consumable>()) limits->Set(c, 500);
  record->SetConsumableV2Limits(limits);

  // Wet asphalt is the one surface described here; no other surface gets an entry in this map.
  auto wet = New<wire::SurfaceDetails>();
  wet->SetSurface(wire::Surface::WET_ASPHALT);
  wet->SetFrictionMultiplier(800);
  wet->SetWheelRollFriction(70);
  auto surfaces = New<wire::SurfaceConfig>();
  // The map has to be attached first, because the next line reaches it through Surfaces().
  surfaces->SetSurfaces(New<Map<wire::Surface, Ptr<wire::SurfaceDetails>>>());
  surfaces->Surfaces()->Set(wire::Surface::WET_ASPHALT, wet);
  config.SetSurfaceConfigDebug(surfaces);
}

// Builds a whole new record and hands it to the settings in one Update at the end, so the settings
// do not see it half filled. The active set and the points map go together: a type made active
// here also needs its points below.
void OfflineModeManager::InitAchievementConfig() {
  auto record = New<wire::AchievementConfig>();
  record->SetVersion(1);
  auto active = New<Set<wire::AchievementType>>();
  active->Add(wire::AchievementType::CAR_FIRST_IN_GARAGE);
  active->Add(wire::AchievementType::CAR_FIRST_OF_BRAND);
  record->SetActiveAchievements(active);
  auto points = New<Map<wire::AchievementType, Ptr<Map<int32_t, int32_t>>>>();
  auto garage = New<Map<int32_t, int32_t>>();
  // The garage achievement has one row, under key -1, worth 1 point. The brand achievement below
  // has a row for each listed key instead.
  garage->Set(-1, 1);
  points->Set(wire::AchievementType::CAR_FIRST_IN_GARAGE, garage);
  // Each pair is a key and its points, so {17, 9} gives 9 points for key 17. The keys have gaps:
  // 2, for example, has no row and so no points are set for it.
  static constexpr std::pair<int32_t, int32_t> kBrandPoints[] = {
      {1, 1},  {3, 1},  {5, 1},   {7, 1},  {8, 2},  {9, 2},  {11, 1},  {14, 2}, {15, 2},
      {16, 4}, {17, 9}, {20, 1},  {23, 1}, {24, 1}, {26, 2}, {27, 10}, {28, 2}, {29, 2},
      {32, 8}, {33, 3}, {34, 10}, {35, 1}, {36, 1}, {37, 1}, {38, 1},  {39, 8}, {40, 1}};
  auto brand = New<Map<int32_t, int32_t>>();
  for (auto [value, p] : kBrandPoints) brand->Set(value, p);
  points->Set(wire::AchievementType::CAR_FIRST_OF_BRAND, brand);
  record->SetAchievementPoints(points);
  settings->AchievementConfig()->Update(record);
}

namespace {
constexpr int32_t kFreeGiftGold = 2;
constexpr int32_t kFreeGiftCash = 2500;
// 1800 seconds, used for both the mechanic and the crew racer.
constexpr int32_t kVideoSpeedUpSeconds = 30 * 60;

// The ad quest's week: cash, gold and kits on the weekdays, a larger prize on Sunday.
Ptr<wire::AdvertisingQuestConfig> OfflineAdQuest() {
  // A zero amount or an empty kit means that the day does not award that part. The kit count is
  // read only when a kit is named.
  struct Day {
    int32_t cash, gold;
    std::optional<wire::Consumable> kit;
    int32_t kits;
  };
  // The order of the rows is the order of the awards. There are seven, to match the seven-day
  // period set below, so the two must change together.
  static const Day kWeek[] = {
      {2000, 0, {}, 0},  {0, 3, {}, 0}, {0, 0, wire::Consumable::ENGINE_UPGRADE_KIT, 1},
      {3000, 0, {}, 0},  {0, 5, {}, 0}, {0, 0, wire::Consumable::NITROUS_KIT, 2},
      {10000, 25, {}, 0}};
  auto awards = New<List<Ptr<wire::Prize>>>();
  for (const Day& day : kWeek) {
    auto prize = New<wire::Prize>();
    // Parts that are not awarded stay unset instead of being written as zero: the second day sets
    // 3 gold and no funds.
    if (day.cash) prize->SetFunds(day.cash);
    if (day.gold) prize->SetPremiumFunds(day.gold);
    if (day.kit) {
      auto unit = New<wire::PrizeConsumable>();
      unit->SetConsumable(*day.kit);
      unit->SetAmount(day.kits);
      // Only a day with a kit gets a consumables list; on the other days the field is left unset.
      // The list must be attached before the next line adds to it.
      prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
      prize->Consumables()->Add(unit);
    }
    awards->Add(prize);
  }
  auto quest = New<wire::AdvertisingQuestConfig>();
  quest->SetAwards(awards);
  // Seven days of 86400 seconds, 604800 in all, which makes one day for each award.
  quest->SetQuestPeriod(7 * 86400);
  return quest;
}
}  // namespace

// Gives every video offer type in the schema an active entry with common defaults, then adds
// amounts to the types that pay something particular. The finished map is attached to the settings
// after the loop.
void OfflineModeManager::InitVideOfferConfig() {
  auto types = New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>();
  // The shared price table outlives offline mode: every type then pays the offline free gold.
  const auto& priceList = wire::network_commonConstants::VIDEO_OFFER_PRICELIST();
  // Types without a special case below still get an entry, so a lookup by any type in the schema
  // finds one.
  for (wire::VideoOfferType type : EveryValueOf<wire::VideoOfferType>()) {
    auto entry = New<wire::VideoOfferTypeConfig>();
    // The tiles find their last use, and so their countdown, by the configuration's type.
    entry->SetType(type);
    entry->SetActive(true);
    // An empty list shuts out no event type.
    entry->SetExcludedEventTypes(New<List<wire::EventType>>());
    // Ten seconds for every type; none of the cases below changes it.
    entry->SetCooldownInSeconds(10);
    // What the free-gift tiles offer and the offline videos then pay.
    if (type == wire::VideoOfferType::FREE_GOLD_LOBBY) entry->SetGoldCount(kFreeGiftGold);
    if (type == wire::VideoOfferType::FREE_CASH) entry->SetCashCount(kFreeGiftCash);
    // One consumable per video; the entry sets the count and not which kind it is.
    if (type == wire::VideoOfferType::CONSUMABLE) entry->SetConsumablesCount(1);
    // The result screen's video doubles the race prize.
    if (type == wire::VideoOfferType::FREE_MANAGER_USE) entry->SetRaceAwardInPercent(100);
    // What a video takes off the mechanic's rest and off the crew racer's work.
    if (type == wire::VideoOfferType::SPEED_UP_MECHANIC ||
        type == wire::VideoOfferType::SPEED_UP_RACER)
      entry->SetSpeedUpTimeInSeconds(kVideoSpeedUpSeconds);
    // The quest's weekly awards hang on this one type; for the others the quest field stays unset.
    if (type == wire::VideoOfferType::ADVERTISING_QUEST) entry->SetQuestConfig(OfflineAdQuest());
    types->Set(type, entry);
    priceList->Set(type, OfflineSettings::kFreeGoldPriceListId);
  }
  auto config = New<wire::VideoOfferConfig>();
  config->SetTypeConfigs(types);
  settings->Config()->SetVideoOfferConfig(config);
}

// ---- Custom builds and sale offers ----

namespace OfflineConfiguration {

// Builds a sample custom build around one car. The car id goes into the blueprint alone and the
// model name into the build's name alone; the id, price id, times, stats and paint are the same
// for every car.
Ptr<wire::CarCustomBuild> CreateCustomBuild(int32_t carId, const std::string& modelName) {
  auto build = New<wire::CarCustomBuild>();
  build->SetId("J0kpGFvBPudpMC2CooPn");
  build->SetName(modelName + " CustomBuild");
  build->SetPotentialRank(500);
  build->SetPriceId(0);
  build->SetPremiumOnly(false);
  build->SetActive(true);
  // Only the start of the interval is set, and no end is given.
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetStarts(1492529400);
  build->SetActiveInterval(interval);
  build->SetTimeCreated(1492529285);
  build->SetTimeModified(1492529488);
  // The build comes with one blueprint, for the first engine unit, made by the shop's builder for
  // this car.
  auto upgrades = New<List<Ptr<wire::UpgradeBlueprint>>>();
  upgrades->Add(OfflineShopBuilders::CreateUpgradeBlueprint(carId, wire::UpgradeCategory::ENGINE,
                                                            wire::UpgradeUnit::UNIT_1, 1));
  build->SetUpgrades(upgrades);
  // The shop figures are constants and are not worked out from the car or from the blueprint
  // above.
  auto stats = New<wire::CarShopStats>();
  stats->SetPower(781628);
  stats->SetWeight(1574300);
  stats->SetGrip(577809);
  stats->SetTime60mphInMillis(41);
  stats->SetTime14mileInMillis(121);
  build->SetShopStats(stats);
  // The table is built once, on the first call, and only read after that. Colours are red, green,
  // blue and alpha from 0 to 1, all opaque. MAIN, SPOILER and TRUNK share one colour, as do
  // FRONT_BUMPER and TOP; a part that is not listed gets no entry.
  static const std::pair<wire::CarPart, glm::vec4> kParts[] = {
      {wire::CarPart::DOORS, {1, 0, 0, 1}},
      {wire::CarPart::FRONT_BUMPER, {0, 1, 0, 1}},
      {wire::CarPart::HOOD, {0, 0, 1, 1}},
      {wire::CarPart::MAIN, {0, 1, 1, 1}},
      {wire::CarPart::MIRRORS, {0.5f, 0.5f, 0.5f, 1}},
      {wire::CarPart::REAR_BUMPER, {1, 0, 1, 1}},
      {wire::CarPart::SPOILER, {0, 1, 1, 1}},
      {wire::CarPart::TOP, {0, 1, 0, 1}},
      {wire::CarPart::TRUNK, {0, 1, 1, 1}},
  };
  auto parts = New<Map<wire::CarPart, Ptr<wire::CarPartInfo>>>();
  for (const auto& [part, colour] : kParts) {
    auto info = New<wire::CarPartInfo>();
    // The record stores a colour as one integer, so the four floats are packed before they are
    // set.
    info->SetColor(BaseTypesExtensions::ColorToInt(colour));
    info->SetFinishType(wire::PaintFinishType::NORMAL);
    parts->Set(part, info);
  }
  auto customization = New<wire::Customization>();
  customization->SetParts(parts);
  build->SetCustomization(customization);
  return build;
}

// Makes an offer for a single car, timed from the clock value that the caller passes in seconds.
// Nothing is registered here: the caller gets the offer and decides where it goes.
Ptr<wire::SpecialOffer> CreateCarSaleOffer(int32_t carId, int64_t nowSeconds) {
  auto entry = New<wire::CarOfferEntry>();
  entry->SetCarId(carId);
  entry->SetDiscountInPercent(25);
  // The price is set on its own and is not derived from the 25 percent above. The zero leaves the
  // premium amount unset.
  entry->SetDiscountPrice(ConfigPrice(1, 0));
  auto car = New<wire::CarOffer>();
  // The list has to exist before the next line adds the entry through Entries().
  car->SetEntries(New<List<Ptr<wire::CarOfferEntry>>>());
  car->Entries()->Add(entry);
  auto offer = New<wire::SpecialOffer>();
  offer->SetType(wire::OfferType::CAR);
  // Starting ten seconds in the past makes the offer active at once. With nowSeconds at 1000 it
  // runs from 990 to 101000. The record takes 32-bit seconds, so both results must fit in int32_t.
  offer->SetActivationTime(static_cast<int32_t>(nowSeconds - 10));
  offer->SetExpirationTime(static_cast<int32_t>(nowSeconds + 100000));
  offer->SetCarOffer(car);
  return offer;
}

}  // namespace OfflineConfiguration
