/*
 * Builds offline season data in memory and answers the season requests at once, without waiting on
 * anything. CreateSeason assembles the season from stages, groups and place prizes, taking its
 * times from the settings clock and parts of each stage from the shared random generator. The
 * league percentages come separately from CreateSeasonConfig. RemoveStageRestrictions works on the
 * season already held by the profile and changes it in place, so it has an effect only once a
 * season has been put there.
 */
#include "offline/races/offline_season_manager.h"

#include "engine/runtime/random.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/ClientResource.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/Distance.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/RaceTrack.h"
#include "wire/Range.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeague.h"
#include "wire/SeasonLeagueConfig.h"
#include "wire/SeasonStageInfo.h"
#include "wire/Tier.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

REFLECT(OfflineSeasonManager, SeasonManager);

namespace {

// Times here are in seconds. Stages start 600 seconds before a whole-day offset from now, so the
// stage of day 0 is already running when it is built.
constexpr int64_t kDay = 86400;
constexpr int64_t kStartedAgo = 600;

Ptr<wire::UnixTimeInterval> Interval(int64_t starts, int64_t ends) {
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetStarts(starts);
  interval->SetEnds(ends);
  return interval;
}

Ptr<wire::Range> MakeRange(int32_t min, int32_t max, bool metric) {
  auto range = New<wire::Range>();
  range->SetMin(min);
  range->SetMax(max);
  range->SetMetricUnits(metric);
  return range;
}

Ptr<wire::CarClassTier> ClassTier(wire::CarClass carClass, wire::Tier tier) {
  auto classTier = New<wire::CarClassTier>();
  classTier->SetCarClass(carClass);
  classTier->SetTier(tier);
  return classTier;
}

Ptr<Set<int32_t>> Ids(std::initializer_list<int32_t> ids) {
  auto set = New<Set<int32_t>>();
  for (int32_t id : ids) set->Add(id);
  return set;
}

// Each call returns a new object, so stages given this result don't share one. Only the upper rank
// limit is set.
Ptr<wire::EventRestrictions> RankOnly() {
  auto restrictions = New<wire::EventRestrictions>();
  restrictions->SetCarPotentialRankMax(1000);
  return restrictions;
}

}  // namespace

OfflineSeasonManager::OfflineSeasonManager() = default;
OfflineSeasonManager::~OfflineSeasonManager() = default;

// The success callback fires before this call returns, so a caller must have its own state ready
// first. The failure callback is ignored.
void OfflineSeasonManager::SendSeasonStatus(Callback<> onSuccess, Callback<>) {
  onSuccess.Fire();
}

// Both arguments are ignored and the list is empty, whatever was passed to the save call below.
std::vector<int64_t> OfflineSeasonManager::LoadLastStageLeaderboardUserId(
    const std::vector<int64_t>&, bool) {
  return {};
}

// Nothing is stored, so a later load can't bring these ids back.
std::vector<int64_t> OfflineSeasonManager::SaveStageLastLeaderboardUserId(
    const std::vector<int64_t>&, bool) {
  return {};
}

Ptr<wire::Season> OfflineSeasonManager::CreateSeason() const {
  // Without settings the clock counts as 0, which puts the start of the season at -600.
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  auto season = New<wire::Season>();
  season->SetSeasonId(1);
  season->SetSeasonNumber(1);
  season->SetPreviousSeasonId(0);
  season->SetPreviousSeasonNumber(0);
  // With now at 1,000,000 this runs from 999,400 to 1,085,800, the same window as the stage of day
  // 0.
  season->SetActiveInterval(Interval(now - kStartedAgo, now - kStartedAgo + kDay));
  season->SetGroup(CreateSeasonGroup(wire::SeasonLeague::BRONZE, 1));
  season->SetDriftGroup(CreateSeasonGroup(wire::SeasonLeague::BRONZE, 1));
  // Both qualifications use shift 0, so they run alongside the stage of day 0 rather than ahead of
  // it.
  season->SetQualification(CreateSeasonStage(0, false));
  season->SetDriftQualification(CreateSeasonStage(0, true));
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  // The two prizes differ only in place and funds: place 5 carries 1000 and place 100 carries 100.
  for (auto [place, funds] : {std::pair{5, 1000}, std::pair{100, 100}})
    prizes->Add(CreatePlacePrize(
        place, funds, 1, 1, 1, wire::PrizeBoxType::BASIC, wire::Consumable::ENGINE_UPGRADE_KIT,
        wire::WildCardType::BLUEPRINT_BLUE, wire::UpgradeCategory::ENGINE, -1, true));
  season->SetPlacePrizes(prizes);
  auto stages = New<List<Ptr<wire::SeasonStageInfo>>>();
  // Twenty stages, ten before today's and nine after it. Even days are drift stages, so today's is
  // one; the test also holds for negative days, as -9 % 2 gives -1 and not 0.
  for (int32_t day = -10; day <= 9; ++day) stages->Add(CreateSeasonStage(day, day % 2 == 0));
  season->SetStages(stages);
  return season;
}

Ptr<wire::SeasonStageInfo> OfflineSeasonManager::CreateSeasonStage(int32_t dayShift,
                                                                   bool isDrift) const {
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  // The shift moves the window by whole days, so neighbouring stages built at the same clock
  // reading meet without a gap. With now at 1,000,000, shift 1 starts at 1,085,800, just where
  // shift 0 ends.
  const int64_t starts = now + kDay * dayShift - kStartedAgo;
  auto stage = New<wire::SeasonStageInfo>();
  stage->SetActiveInterval(Interval(starts, starts + kDay));

  // The limits are the same for every stage, but the objects are built anew, so changing one
  // stage's restrictions leaves the others alone.
  auto restrictions = New<wire::EventRestrictions>();
  restrictions->SetCarPower(MakeRange(10, 100, false));
  restrictions->SetCarBrands(Ids({4, 7}));
  auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
  tiers->Add(ClassTier(wire::CarClass::CLASSIC_MUSCLE, wire::Tier::RACE));
  tiers->Add(ClassTier(wire::CarClass::COMPACT_SPORTS, wire::Tier::STREET));
  restrictions->SetCarClassTiers(tiers);
  restrictions->SetCarCountries(Ids({7, 3, 4, 8}));
  restrictions->SetCarEngines(Ids({3}));
  restrictions->SetCarModels(Ids({-1}));
  restrictions->SetCarPotentialRankMin(200);
  restrictions->SetCarPotentialRankMax(700);
  restrictions->SetCarTuningAteliers(Ids({1004}));
  restrictions->SetCarWeight(MakeRange(20, 300, true));
  stage->SetRestrictions(restrictions);

  // Each stage takes three draws from the shared generator, so one CreateSeason call uses 66:
  // twenty stages and two qualifications. Two seasons built in turn can therefore differ in
  // points, titles and backgrounds.
  Random& random = Random::Shared();
  stage->SetCollectedSeasonPoints(random.Range(40, 200));
  stage->SetTitleResourceId(static_cast<wire::ClientResource>(401 + random.Range(0, 30)));
  stage->SetBackgroundResourceId(static_cast<wire::ClientResource>(301 + random.Range(0, 9)));
  // A stage gets either drift details or a distance, and the other field stays unset.
  if (isDrift) {
    auto drift = New<wire::DriftSeasonStageInfo>();
    drift->SetRaceTimeInSeconds(60);
    stage->SetDrift(drift);
    stage->SetRaceTrack(wire::RaceTrack::DockDay);
  } else {
    stage->SetDistance(wire::Distance::DISTANCE_1);
    stage->SetRaceTrack(wire::RaceTrack::AmsterdamDay);
  }
  return stage;
}

Ptr<wire::SeasonGroup> OfflineSeasonManager::CreateSeasonGroup(wire::SeasonLeague league,
                                                               int32_t groupNumber) {
  auto group = New<wire::SeasonGroup>();
  group->SetLeague(league);
  group->SetGroupNumber(groupNumber);
  return group;
}

// Every list in the prize gets exactly one entry. The caller sets the amounts of funds, premium
// funds, season points and coupons, while the consumable and the blueprint's plus points are fixed
// at 1.
Ptr<wire::PlacePrize> OfflineSeasonManager::CreatePlacePrize(
    int32_t place, int32_t funds, int32_t premiumFunds, int32_t seasonPoints, int32_t couponAmount,
    wire::PrizeBoxType prizeBox, wire::Consumable consumable, wire::WildCardType wildCard,
    wire::UpgradeCategory blueprintCategory, int32_t carId, bool randomCar) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(funds);
  prize->SetPremiumFunds(premiumFunds);
  prize->SetSeasonPoints(seasonPoints);
  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetCoupon(wire::Coupon::CUSTOMIZATION);
  coupon->SetAmount(couponAmount);
  prize->SetCoupons(New<List<Ptr<wire::PrizeCoupon>>>(std::vector{coupon}));
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(prizeBox);
  prize->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>(std::vector{box}));
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(consumable);
  kit->SetAmount(1);
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>(std::vector{kit}));
  auto card = New<wire::WildCard>();
  card->SetType(wildCard);
  prize->SetWildCards(New<List<Ptr<wire::WildCard>>>(std::vector{card}));
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCategory(blueprintCategory);
  blueprint->SetUnit(wire::UpgradeUnit::UNIT_1);
  blueprint->SetPlusPoints(1);
  prize->SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>(std::vector{blueprint}));
  auto car = New<wire::PrizeCar>();
  car->SetCarId(carId);
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>(std::vector{car}));
  prize->SetRandomCar(randomCar);
  auto placePrize = New<wire::PlacePrize>();
  placePrize->SetPlace(place);
  placePrize->SetPrize(prize);
  return placePrize;
}

// Replaces the whole restrictions object, so limits on power, brand, class, weight and the rest go
// with it. Does nothing when settings, profile or season is null; null stages and qualifications
// are skipped.
void OfflineSeasonManager::RemoveStageRestrictions() {
  auto season = settings && settings->Profile() ? settings->Profile()->Season : nullptr;
  if (!season) return;
  if (season->Stages())
    for (const auto& stage : *season->Stages())
      if (stage) stage->SetRestrictions(RankOnly());
  if (season->Qualification()) season->Qualification()->SetRestrictions(RankOnly());
  if (season->DriftQualification()) season->DriftQualification()->SetRestrictions(RankOnly());
}

Ptr<wire::SeasonConfig> OfflineSeasonManager::CreateSeasonConfig() {
  auto config = New<wire::SeasonConfig>();
  // The qualification has no tail share; the two leagues below have both.
  config->SetQualification(CreateLeagueConfig(50, std::nullopt));
  auto leagues = New<Map<wire::SeasonLeague, Ptr<wire::SeasonLeagueConfig>>>();
  // Of a group of 100, bronze has 25 in the top share and 40 in the tail, leaving 35 between;
  // silver has 35 and 15, leaving 50.
  leagues->Set(wire::SeasonLeague::BRONZE, CreateLeagueConfig(25, 40));
  leagues->Set(wire::SeasonLeague::SILVER, CreateLeagueConfig(35, 15));
  config->SetLeagueConfig(leagues);
  return config;
}

Ptr<wire::SeasonLeagueConfig> OfflineSeasonManager::CreateLeagueConfig(
    int32_t topPercent, std::optional<int32_t> tailPercent) {
  auto config = New<wire::SeasonLeagueConfig>();
  config->SetGroupSize(100);
  config->SetTopPercent(topPercent);
  // An absent value leaves the field untouched, whereas a passed 0 would be written as 0.
  if (tailPercent) config->SetTailPercent(*tailPercent);
  return config;
}
