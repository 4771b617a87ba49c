// The offline world's opponents, prizes, career, rating ladder and car series.
#include <utility>

#include "cars/car_class_level_extensions.h"
#include "engine/runtime/random.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/ClientResource.h"
#include "wire/Consumable.h"
#include "wire/EventRestrictions.h"
#include "wire/LeaderboardEntry.h"
#include "wire/License.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// CreateCareer uses this number both as the reported stage count and as the limit of its loop, so
// the two agree.
constexpr int32_t kCareerStages = 9;
constexpr int32_t kCareerRacesPerStage = 10;
constexpr int32_t kCarSeriesSets = 2;
// Class levels 0 to 9: the last is beyond the table and admits every class.
constexpr int32_t kCarSeriesPerSet = 10;
constexpr int32_t kSeriesBackgrounds = 5;  // SERIE_BACK_1 to SERIE_BACK_5 have pictures
constexpr int32_t kCarSeriesRaces = 30;

Ptr<wire::Prize> FundsPrize(int32_t funds) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(funds);
  return prize;
}

// Turns a class level into the set of class and tier pairs that may enter. Each call makes a new
// object, so a caller can add further limits to it, as CreateStageInfo does with the licence.
Ptr<wire::EventRestrictions> ClassLevelRestrictions(int32_t level) {
  auto restrictions = New<wire::EventRestrictions>();
  auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
  auto pairs =
      CarClassLevelExtensions::ToClassTierKeysList(static_cast<wire::CarClassLevel>(level), false);
  for (const auto& pair : *pairs) tiers->Add(pair);
  restrictions->SetCarClassTiers(tiers);
  return restrictions;
}

}  // namespace

Ptr<wire::OpponentCar> OfflineModeManager::CreateOpponentCar(const Ptr<Cars::Car>& stockCar) {
  // The stock cars are set up first because the fallback below is taken from the active catalogue.
  InitStockCars();
  Ptr<Cars::Car> stock = stockCar;
  if (!stock) {
    auto cars = settings->Cars()->Active();
    // With no car given the first active one is used, so all opponents built from null drive the
    // same model. An empty catalogue leaves the car id unset.
    if (!cars.empty()) stock = cars.front();
  }
  auto car = New<wire::OpponentCar>();
  if (stock) car->SetCarId(stock->Id());
  return car;
}

// Carries over only the fields the short form shares with the full car. A null car is replaced by
// the default one.
Ptr<wire::ShortOpponentCar> OfflineModeManager::CreateShortOpponentCar(
    const Ptr<wire::OpponentCar>& given) {
  Ptr<wire::OpponentCar> car = given ? given : CreateOpponentCar(nullptr);
  auto shortCar = New<wire::ShortOpponentCar>();
  // Each field is copied only when it is set, because calling the setter regardless would turn an
  // absent value into a present default.
  if (car->HasName()) shortCar->SetName(car->Name());
  if (car->HasCarId()) shortCar->SetCarId(car->CarId());
  if (car->HasPlayerCarId()) shortCar->SetPlayerCarId(car->PlayerCarId());
  if (car->HasPotentialRank()) shortCar->SetPotentialRank(car->PotentialRank());
  if (car->HasCarBoosters()) shortCar->SetCarBoosters(car->CarBoosters());
  return shortCar;
}

// Both arguments are optional: a null car leads to the default opponent car and a missing distance
// to DISTANCE_1.
Ptr<wire::ShortOpponentGame> OfflineModeManager::CreateShortOpponentGame(
    const Ptr<wire::OpponentCar>& car, std::optional<wire::Distance> distance) {
  auto game = New<wire::ShortOpponentGame>();
  game->SetOpponentCar(CreateShortOpponentCar(car));
  auto opponent = New<wire::Opponent>();
  opponent->SetName("Opponent Racer");
  game->SetOpponent(opponent);
  game->SetDistance(distance.value_or(wire::Distance::DISTANCE_1));
  return game;
}

// The eight consumables are given with or without a car, each in an amount equal to its number;
// the blueprints need a car to belong to.
Ptr<wire::Prize> OfflineModeManager::CreatePrize(const Ptr<::PlayerCar>& car) {
  auto prize = New<wire::Prize>();
  auto consumables = New<List<Ptr<wire::PrizeConsumable>>>();
  for (int32_t n = 1; n <= 8; ++n) {
    auto entry = New<wire::PrizeConsumable>();
    entry->SetConsumable(static_cast<wire::Consumable>(n));
    entry->SetAmount(n);
    consumables->Add(entry);
  }
  prize->SetConsumables(consumables);
  // Blueprint patterns 0, 1, ... of the car while n stays below a number drawn afresh from
  // 1 to 9 before each test: one to nine of them.
  if (car) {
    auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
    // The first test always passes because the draw is at least 1, and n = 9 always fails because
    // the draw is at most 9. In between, n = 1 passes in eight of nine cases and n = 2 in seven,
    // so long lists are rare. Drawing once before the loop would change that spread and the number
    // of draws taken from the shared generator.
    for (int32_t n = 0; n < Random::Shared().Range(1, 10); ++n) {
      blueprints->Add(CreateBlueprint(*car, n));
    }
    prize->SetBlueprints(blueprints);
  }
  return prize;
}

// The prize of a single race in a series: fixed funds, and with a car also the blueprint of its
// pattern 0. Nothing is drawn at random here, unlike in CreatePrize.
Ptr<wire::Prize> OfflineModeManager::CreateSeriesRacePrize(const Ptr<::PlayerCar>& car) {
  auto prize = FundsPrize(150);
  if (car) {
    auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
    blueprints->Add(CreateBlueprint(*car, 0));
    prize->SetBlueprints(blueprints);
  }
  return prize;
}

// A career at its very beginning: stage 0 is the current one and stages 1 to 8 wait in the list of
// uncompleted stages, which makes nine together.
Ptr<wire::Career> OfflineModeManager::CreateCareer() {
  auto career = New<wire::Career>();
  career->SetCurrentRaceNr(0);
  career->SetCurrentStageNr(0);
  career->SetStagesCount(kCareerStages);
  career->SetCurrentStage(CreateStageInfo(0));
  auto later = New<List<Ptr<wire::CareerStageInfo>>>();
  // Starts at 1 because stage 0 is already set as the current stage and would otherwise appear
  // twice.
  for (int32_t i = 1; i < kCareerStages; ++i) later->Add(CreateStageInfo(i));
  career->SetUncompletedStages(later);
  return career;
}

// The stage index doubles as the class level of its restrictions, so stage 0 admits the cars of
// level 0 and stage 8 those of level 8. The ten races are built alike.
Ptr<wire::CareerStageInfo> OfflineModeManager::CreateStageInfo(int32_t stageIndex) {
  auto stage = New<wire::CareerStageInfo>();
  auto races = New<List<Ptr<wire::CareerRaceInfo>>>();
  for (int32_t i = 0; i < kCareerRacesPerStage; ++i) races->Add(CreateRaceInfo());
  stage->SetRaces(races);
  auto restrictions = ClassLevelRestrictions(stageIndex);
  // The licence is the same for every stage; only the class level rises with the index.
  restrictions->SetPlayerLicense(wire::License::LICENSE_2);
  stage->SetRestrictions(restrictions);
  stage->SetStageAward(FundsPrize(100));
  return stage;
}

Ptr<wire::CareerRaceInfo> OfflineModeManager::CreateRaceInfo() {
  auto race = New<wire::CareerRaceInfo>();
  // The distance is given here because CreateShortOpponentGame would otherwise choose DISTANCE_1.
  race->SetOpponent(CreateShortOpponentGame(nullptr, wire::Distance::DISTANCE_1_4));
  race->SetRaceTrack(wire::RaceTrack::AmsterdamNight);
  race->SetAward(FundsPrize(100));
  return race;
}

// The car shapes only the award, and a null one leaves out the blueprints. The opponents drive the
// default car in any case, one for each of the four distances.
Ptr<wire::RatingLadder> OfflineModeManager::CreateRatingLadder(const Ptr<::PlayerCar>& car) {
  auto ladder = New<wire::RatingLadder>();
  ladder->SetAward(CreatePrize(car));
  auto opponents = New<Map<wire::Distance, Ptr<wire::RatingLadderOpponent>>>();
  for (wire::Distance d : {wire::Distance::DISTANCE_1_8, wire::Distance::DISTANCE_1_4,
                           wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1}) {
    opponents->Set(d, CreateRatingLadderOpponent());
  }
  ladder->SetOpponents(opponents);
  return ladder;
}

Ptr<wire::RatingLadderOpponent> OfflineModeManager::CreateRatingLadderOpponent() {
  auto opponent = New<wire::RatingLadderOpponent>();
  opponent->SetOpponentGame(CreateShortOpponentGame(nullptr, std::nullopt));
  // Both leaderboard entries are present but empty, so a reader finds an object with no field set
  // rather than null.
  opponent->SetPlayerLeaderboardEntry(New<wire::LeaderboardEntry>());
  opponent->SetOpponentLeaderboardEntry(New<wire::LeaderboardEntry>());
  return opponent;
}

// Builds 2 sets of 10 series with 30 races each, 600 races in all, every one with its own prize
// and opponent game. Each opponent game runs InitStockCars again, so that call has to bear
// repetition. The sets are built alike and differ only in the blueprints drawn at random for the
// series awards.
Ptr<wire::CarSeriesData> OfflineModeManager::CreateCarSeries(const Ptr<::PlayerCar>& car) {
  auto sets = New<List<Ptr<wire::CarSeriesSet>>>();
  for (int32_t s = 0; s < kCarSeriesSets; ++s) {
    auto set = New<wire::CarSeriesSet>();
    set->SetResourceId(wire::ClientResource::TILE_ICON_1);
    auto series = New<List<Ptr<wire::CarSeries>>>();
    for (int32_t level = 0; level < kCarSeriesPerSet; ++level) {
      auto serie = New<wire::CarSeries>();
      serie->SetCurrentRaceNr(0);
      serie->SetAward(CreatePrize(car));
      serie->SetResourceId(wire::ClientResource::SERIE_ICON_1);
      // The first series leaves its background to the client's default; the others take turns.
      if (level > 0) {
        // The remainder picks one of five consecutive enumeration values: levels 1 to 4 add 1 to 4
        // to SERIE_BACK_1, level 5 adds 0 and starts the round again, and level 9 adds 4. The
        // backgrounds therefore have to stay next to each other in the enumeration.
        serie->SetBackgroundResourceId(static_cast<wire::ClientResource>(
            static_cast<int32_t>(wire::ClientResource::SERIE_BACK_1) + level % kSeriesBackgrounds));
      }
      serie->SetRestrictions(ClassLevelRestrictions(level));
      auto races = New<List<Ptr<wire::CarSeriesRace>>>();
      for (int32_t r = 0; r < kCarSeriesRaces; ++r) {
        auto race = New<wire::CarSeriesRace>();
        // The prize is made inside the loop, so no two races share one object and a change to one
        // leaves the others alone.
        race->SetAward(CreateSeriesRacePrize(car));
        race->SetOpponent(CreateShortOpponentGame(nullptr, std::nullopt));
        race->SetRaceTrack(wire::RaceTrack::AmsterdamDay);
        races->Add(race);
      }
      serie->SetRaces(races);
      series->Add(serie);
    }
    set->SetSeries(series);
    sets->Add(set);
  }
  auto wrapper = New<wire::CarSeriesSets>();
  wrapper->SetSets(sets);
  auto data = New<wire::CarSeriesData>();
  data->SetCarSeriesSets(wrapper);
  return data;
}
