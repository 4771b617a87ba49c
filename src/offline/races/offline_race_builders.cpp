// The offline world's events and races: opponents, prizes, the career, the rating ladder, the
// car series, recorded runs, signed race caches, race awards and game events.
#include "offline/races/offline_race_builders.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_prize_parts.h"
#include "offline/offline_world.h"
#include "offline/races/offline_stand_in_opponent.h"
#include "offline/shop/offline_shop_builders.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include "cars/car_class_level_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drivers/race_tuning.h"
#include "services/mode_remote_config.h"
#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarDetails.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/ClientResource.h"
#include "wire/Consumable.h"
#include "wire/CountryGroup.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventState.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizeConsumable.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheCostAndAward.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/schema.h"
#include "wire/serialization.h"

REFLECT(OfflineRaceBuilders, Object);
SERVICE(OfflineRaceBuilders)

OfflineRaceBuilders::OfflineRaceBuilders() = default;
OfflineRaceBuilders::~OfflineRaceBuilders() = default;

REFLECT(OfflineStandInOpponent, StandInOpponentSource);
SERVICE(OfflineStandInOpponent)

// A tuning run with no earlier run to race meets the offline world's stand-in opponent.
Ptr<wire::OpponentGame> OfflineStandInOpponent::StandInOpponent() {
  // With no car given, the opponent drives the first active stock car; with no event given, the
  // run keeps whatever distance its record holds.
  return DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentGame(nullptr, nullptr);
}

namespace {

// The stage index doubles as the class level of the stage's restrictions, so nine stages use
// levels 0 to 8.
constexpr int32_t kCareerStages = 9;
constexpr int32_t kCareerRacesPerStage = 10;
constexpr int32_t kCarSeriesSets = 2;
// Class levels 0 to 9: the last is beyond the table and admits every class.
constexpr int32_t kCarSeriesPerSet = 10;
constexpr int32_t kSeriesBackgrounds = 5;  // SERIE_BACK_1 to SERIE_BACK_5 have pictures
// Races per series. With two sets of ten series this makes 2 * 10 * 30 = 600 race records for one
// CreateCarSeries call, so raising it costs six hundred times what one race does for every further
// thirty.
constexpr int32_t kCarSeriesRaces = 30;

// Turns a class level into the explicit set of class and tier pairs that may enter. The level is
// cast without a range check, so callers keep to the levels described above. The result is a new
// object on each call, which lets CreateStageInfo add a licence to it without touching another
// stage.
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

// Makes an opponent car that carries just a car id. A null argument means the first active stock
// car; if the active list is empty too, the record comes back with its id unset. The record is new
// on each call, so CreateOpponentGame can attach details to it.
Ptr<wire::OpponentCar> OfflineRaceBuilders::CreateOpponentCar(const Ptr<Cars::Car>& stockCar) {
  // The stock cars have to be set up before the active list is read below, since the fallback
  // takes its front element.
  garage->InitStockCars();
  Ptr<Cars::Car> stock = stockCar;
  if (!stock) {
    auto cars = world->settings->Cars()->Active();
    if (!cars.empty()) stock = cars.front();
  }
  auto car = New<wire::OpponentCar>();
  if (stock) car->SetCarId(stock->Id());
  return car;
}

// Copies over the five fields set here, testing each first so that a field missing in the source
// stays unset in the copy rather than turning into a default value. Car details are not carried
// over. A null car is replaced by the default opponent car.
Ptr<wire::ShortOpponentCar> OfflineRaceBuilders::CreateShortOpponentCar(
    const Ptr<wire::OpponentCar>& given) {
  Ptr<wire::OpponentCar> car = given ? given : CreateOpponentCar(nullptr);
  auto shortCar = New<wire::ShortOpponentCar>();
  if (car->HasName()) shortCar->SetName(car->Name());
  if (car->HasCarId()) shortCar->SetCarId(car->CarId());
  if (car->HasPlayerCarId()) shortCar->SetPlayerCarId(car->PlayerCarId());
  if (car->HasPotentialRank()) shortCar->SetPotentialRank(car->PotentialRank());
  if (car->HasCarBoosters()) shortCar->SetCarBoosters(car->CarBoosters());
  return shortCar;
}

// Builds the short form of a rival's game, without race details. A missing distance becomes
// DISTANCE_1, so callers that care about the length must pass one, as CreateRaceInfo does.
Ptr<wire::ShortOpponentGame> OfflineRaceBuilders::CreateShortOpponentGame(
    const Ptr<wire::OpponentCar>& car, std::optional<wire::Distance> distance) {
  auto game = New<wire::ShortOpponentGame>();
  game->SetOpponentCar(CreateShortOpponentCar(car));
  auto opponent = New<wire::Opponent>();
  opponent->SetName("Opponent Racer");
  game->SetOpponent(opponent);
  game->SetDistance(distance.value_or(wire::Distance::DISTANCE_1));
  return game;
}

// Fills a prize with consumables 1 to 8, where the number serves as both kind and amount:
// consumable 3 comes three times. Blueprints need a car to be made for, so a null car leaves that
// list unset rather than empty.
Ptr<wire::Prize> OfflineRaceBuilders::CreatePrize(const Ptr<::PlayerCar>& car) {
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
    // The draw is repeated at every test, so long lists get steadily rarer. The test for n = 0
    // passes whatever is drawn; n = 1 needs a draw of at least 2, n = 2 at least 3, and n = 9
    // cannot pass. Moving the draw out of the condition would make all lengths equally likely
    // instead.
    for (int32_t n = 0; n < Random::Shared().Range(1, 10); ++n) {
      blueprints->Add(shop->CreateBlueprint(*car, n));
    }
    prize->SetBlueprints(blueprints);
  }
  return prize;
}

// The prize of a single series race: 150 funds plus, when there is a car, one blueprint of pattern
// 0. It has no random part, unlike CreatePrize, which rewards the whole series.
Ptr<wire::Prize> OfflineRaceBuilders::CreateSeriesRacePrize(const Ptr<::PlayerCar>& car) {
  auto prize = OfflinePrizeParts::FundsPrize(150);
  if (car) {
    auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
    blueprints->Add(shop->CreateBlueprint(*car, 0));
    prize->SetBlueprints(blueprints);
  }
  return prize;
}

// Starts a fresh career at race 0 of stage 0. Stage 0 goes in as the current stage and stages 1 to
// 8 as the uncompleted ones, so the current stage is not repeated in the list and the two together
// match the stage count of nine.
Ptr<wire::Career> OfflineRaceBuilders::CreateCareer() {
  auto career = New<wire::Career>();
  career->SetCurrentRaceNr(0);
  career->SetCurrentStageNr(0);
  career->SetStagesCount(kCareerStages);
  career->SetCurrentStage(CreateStageInfo(0));
  auto later = New<List<Ptr<wire::CareerStageInfo>>>();
  for (int32_t i = 1; i < kCareerStages; ++i) later->Add(CreateStageInfo(i));
  career->SetUncompletedStages(later);
  return career;
}

// The index decides nothing but the class restriction; races, licence and award are built the same
// way for every stage.
Ptr<wire::CareerStageInfo> OfflineRaceBuilders::CreateStageInfo(int32_t stageIndex) {
  auto stage = New<wire::CareerStageInfo>();
  auto races = New<List<Ptr<wire::CareerRaceInfo>>>();
  for (int32_t i = 0; i < kCareerRacesPerStage; ++i) races->Add(CreateRaceInfo());
  stage->SetRaces(races);
  auto restrictions = ClassLevelRestrictions(stageIndex);
  // Added to the restrictions ClassLevelRestrictions has just made, so a stage asks for both a
  // fitting car class and this licence.
  restrictions->SetPlayerLicense(wire::License::LICENSE_2);
  stage->SetRestrictions(restrictions);
  stage->SetStageAward(OfflinePrizeParts::FundsPrize(100));
  return stage;
}

// Each race gets its own opponent record. The null car makes CreateShortOpponentGame fall back to
// the default opponent car, so a career of 9 * 10 races goes through that fallback 90 times.
Ptr<wire::CareerRaceInfo> OfflineRaceBuilders::CreateRaceInfo() {
  auto race = New<wire::CareerRaceInfo>();
  race->SetOpponent(CreateShortOpponentGame(nullptr, wire::Distance::DISTANCE_1_4));
  race->SetRaceTrack(wire::RaceTrack::AmsterdamNight);
  race->SetAward(OfflinePrizeParts::FundsPrize(100));
  return race;
}

// Builds one rival for each of the four distances, keyed by distance. The award comes from
// CreatePrize, so its number of blueprints differs from call to call, and a null car gives an
// award without blueprints.
Ptr<wire::RatingLadder> OfflineRaceBuilders::CreateRatingLadder(const Ptr<::PlayerCar>& car) {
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

Ptr<wire::RatingLadderOpponent> OfflineRaceBuilders::CreateRatingLadderOpponent() {
  auto opponent = New<wire::RatingLadderOpponent>();
  opponent->SetOpponentGame(CreateShortOpponentGame(nullptr, std::nullopt));
  // Both leaderboard entries are present but blank, so a reader finds a record with unset fields
  // instead of a missing one.
  opponent->SetPlayerLeaderboardEntry(New<wire::LeaderboardEntry>());
  opponent->SetOpponentLeaderboardEntry(New<wire::LeaderboardEntry>());
  return opponent;
}

// Nests sets, series and races from the outside in, and attaches each list to its parent once it
// is filled. Both sets are built by the same steps; they can differ in the random blueprint counts
// of their series awards. A null car is allowed and gives prizes without blueprints.
Ptr<wire::CarSeriesData> OfflineRaceBuilders::CreateCarSeries(const Ptr<::PlayerCar>& car) {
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
        // The offset is added to SERIE_BACK_1, so the five background values must be consecutive
        // in the enum. Level 1 gives offset 1, SERIE_BACK_2; level 4 gives SERIE_BACK_5; level 5
        // wraps to offset 0, SERIE_BACK_1; level 9 ends on SERIE_BACK_5 again.
        serie->SetBackgroundResourceId(static_cast<wire::ClientResource>(
            static_cast<int32_t>(wire::ClientResource::SERIE_BACK_1) + level % kSeriesBackgrounds));
      }
      serie->SetRestrictions(ClassLevelRestrictions(level));
      auto races = New<List<Ptr<wire::CarSeriesRace>>>();
      for (int32_t r = 0; r < kCarSeriesRaces; ++r) {
        auto race = New<wire::CarSeriesRace>();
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

namespace {

constexpr const char* kOpponentName = "Opponent Racer";
// A relative path, so the file is looked for under the working directory of the process.
constexpr const char* kRecordedRunFile = "VehicleData/rd.rd";

// A record kept in a developer's local file; null when the file is not there.
template <class T>
Ptr<T> ReadLocalRecord(const std::string& path) {
  // The overload taking an error code reports a missing or unreachable path as false instead of
  // throwing, which makes the local file optional. A directory of the same name also counts as
  // absent.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  // Binary mode keeps the bytes as they are; text mode could translate line endings on some
  // platforms and corrupt the compact encoding.
  std::ifstream in(path, std::ios::binary);
  return Serialization::ReadCompactThrift<T>(&in);
}

}  // namespace

// Puts together a full opponent game: driver, car and a run to race against. A car passed in is
// used directly, not copied, so details read from a local file are written into the caller's
// record. The event matters just for the distance, which CreateRaceDetails takes from it.
Ptr<wire::OpponentGame> OfflineRaceBuilders::CreateOpponentGame(const Ptr<wire::OpponentCar>& car,
                                                                const Ptr<GameEvent>& event) {
  Ptr<wire::OpponentCar> opponentCar = car ? car : CreateOpponentCar(nullptr);
  // An id the catalogue does not know yields null here, and the opponent then races without a look
  // for local details.
  if (Ptr<Cars::Car> stock = world->settings->Cars()->Item(opponentCar->CarId())) {
    // Named as the car's pictures are, a variant with its letter ("bmw_m4_a").
    std::string path = "VehicleData/" + stock->AdditionalAssetName() + ".cd";
    // For the variant above the path is "VehicleData/bmw_m4_a.cd". Without that file the car keeps
    // the details it came with, if it had any.
    if (auto details = ReadLocalRecord<wire::CarDetails>(path)) {
      Log::Info("Using CarDetails read from " + path);
      opponentCar->SetDetails(details);
    }
  }
  auto opponent = New<wire::Opponent>();
  opponent->SetName(kOpponentName);
  auto rating = New<wire::LeagueLevelRating>();
  rating->SetRating(100);
  rating->SetPlayerLeague(wire::PlayerLeague::BRONZE);
  rating->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::ONE);
  opponent->SetLeagueLevelRating(rating);
  auto game = New<wire::OpponentGame>();
  game->SetOpponent(opponent);
  game->SetOpponentCar(opponentCar);
  game->SetRaceDetails(CreateRaceDetails(nullptr, event));
  return game;
}

// Gives the run the opponent will repeat. A recorded file takes precedence over the built-in run,
// and an event's distance then overrides the distance of either. With no event, a run from the
// file keeps its own distance and the built-in run has none set. The car argument plays no part in
// the result.
Ptr<wire::RaceDetails> OfflineRaceBuilders::CreateRaceDetails(const Ptr<wire::OpponentCar>&,
                                                              const Ptr<GameEvent>& event) {
  // Read again on every call, so a replaced file takes effect with the next opponent, without a
  // restart.
  Ptr<wire::RaceDetails> details = ReadLocalRecord<wire::RaceDetails>(kRecordedRunFile);
  if (details) {
    Log::Info(std::string("Using RaceDetails read from ") + kRecordedRunFile + " " +
              details->ToString());
  } else {
    // A run recorded on the built-in test car: launch at 180, five shifts, no nitro.
    details = New<wire::RaceDetails>();
    details->SetStartTick(180);
    details->SetRaceStartTick(170);
    auto gears = New<List<int32_t>>();
    // One tick for each shift in rising order, on the same scale as the start ticks above, so the
    // first shift comes 312 - 180 = 132 ticks after the launch.
    for (int32_t tick : {312, 428, 558, 848, 1364}) gears->Add(tick);
    details->SetGearFrames(gears);
    // Spans of ticks, keyed by the tick they start from with the tick they run to as value. Two
    // spans cannot share a start, as the later would replace the earlier.
    auto preparation = New<Map<int32_t, int32_t>>();
    for (auto [from, to] :
         {std::pair{0, 11}, {67, 75}, {117, 126}, {158, 165}, {185, 191}, {208, 215}}) {
      preparation->Set(from, to);
    }
    details->SetPreparationFrames(preparation);
  }
  if (event) details->SetDistance(event->Distance());
  return details;
}

namespace {

// What an offline race pays in funds: a hundred, scaled by the event type's prize multiplier.
int32_t OfflineRaceFunds(std::optional<wire::EventType> type) {
  constexpr int32_t kFunds = 100;
  // Without an event type there is no multiplier to look up, so the base amount is paid as it is.
  if (!type) return kFunds;
  return DependencyInjector::Resolve<RacePrizeMultiplierRemoteConfigManager>()->ApplyOffline(
      *type, kFunds);
}

}  // namespace

// Builds twenty race awards, packs them into a race cache and wraps its bytes. The event type
// decides what an award shows: the club tournament sets funds and team points, the other three
// paying types set funds alone, and any other type, or none, leaves twenty awards with no fields
// set.
Ptr<wire::RaceCacheSigned> OfflineRaceBuilders::CreateRaceCacheSigned(
    std::optional<wire::EventType> paidFor) {
  // An empty optional compares unequal to every event type, so a call without a type falls into
  // the group that shows no pay.
  const bool club = paidFor == wire::EventType::CLAN_TOURNAMENT;
  // The rival cards of the car introduction and of the race sets show what their race pays, as
  // the club tournament's do.
  const bool paysFunds = club || paidFor == wire::EventType::CAR_INTRODUCTION ||
                         paidFor == wire::EventType::SPECIAL_RACE_SET ||
                         paidFor == wire::EventType::DRIVERS_BATTLE;
  // The conditional yields a temporary pointer, and binding it to a const reference extends its
  // life to the end of the method. Missing settings thus end up as a null profile, which counts
  // below as not being in a club.
  const Ptr<::Profile>& profile = world->settings ? world->settings->Profile() : nullptr;
  // For a club tournament a player outside a club gets an explicit 0, whereas CreateRaceAwards
  // leaves the points unset in that case.
  const int32_t clubPoints = profile && profile->IsClanMember() ? 1 : 0;
  auto cache = New<wire::RaceCache>();
  auto awards = New<List<Ptr<wire::RaceCacheCostAndAward>>>();
  for (int i = 0; i < 20; ++i) {
    auto award = New<wire::RaceCacheCostAndAward>();
    if (paysFunds) award->SetFundsAward(OfflineRaceFunds(paidFor));
    if (club) award->SetTeamPoints(clubPoints);
    awards->Add(award);
  }
  cache->SetRaceAwards(awards);
  // The clock gives milliseconds and the cache stores whole seconds, so 1999 ms becomes 1.
  cache->SetTimestamp(Time::NowUnixMs() / 1000);
  // The pay sits in the single race awards above; the cache's own total starts at zero.
  cache->SetFundsAward(0);
  auto signed_ = New<wire::RaceCacheSigned>();
  // The cache is turned into bytes here, so every field must be set before this line; a later
  // change to the cache object would not reach the wrapped copy.
  signed_->SetRaceCache(Serialization::WriteCompactThrift(cache.get()));
  return signed_;
}

// Makes the awards of one finished race. Funds come from the same helper as the rival cards in
// CreateRaceCacheSigned, so for the event types whose cards show pay, card and payout agree.
// Original and total funds are equal, as nothing is added on top.
Ptr<wire::RaceAwards> OfflineRaceBuilders::CreateRaceAwards(const Ptr<::PlayerCar>& car,
                                                            std::optional<wire::EventType> type) {
  const int32_t funds = OfflineRaceFunds(type);
  auto awards = New<wire::RaceAwards>();
  // Team points go to the player's club; a player outside every club earns none.
  if (const Ptr<::Profile>& profile = world->settings->Profile();
      profile && profile->IsClanMember())
    awards->SetClanPoints(1);
  awards->SetOriginalFunds(funds);
  awards->SetTotalFunds(funds);
  auto consumables = New<Map<wire::Consumable, int32_t>>();
  for (int32_t n = 1; n <= 8; ++n) consumables->Set(static_cast<wire::Consumable>(n), n);
  awards->SetConsumables(consumables);
  // The count, 1 to 4 because the upper bound is excluded, is stored in OfflineModeManager and
  // read back as the loop's limit. It must be set before the loop, and code that asks the manager
  // later sees the count of the latest awards.
  OfflineModeManager::SetNumberOfCreatedAwards(Random::Shared().Range(1, 5));
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (int32_t n = 0; n < OfflineModeManager::NumberOfCreatedAwards(); ++n) {
    auto item = New<wire::InventoryItem>();
    // Ids restart at 0 for each call, so they tell items apart within one race's awards but not
    // between two races.
    item->SetId(n);
    // The item number is also the blueprint pattern, so items of one race differ. With a null car
    // the items are still listed, but carry no blueprint.
    if (car) item->SetUpgradeBlueprint(shop->CreateBlueprint(*car, n));
    items->Add(item);
  }
  awards->SetCollectedInventoryItems(items);
  return awards;
}

namespace {

// A prize of funds with at most one card. Without a card the card list stays unset rather than
// empty.
Ptr<wire::Prize> FundsPrize(int32_t funds, std::optional<wire::PrizeCardType> card) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(funds);
  if (card) {
    auto cards = New<List<wire::PrizeCardType>>();
    cards->Add(*card);
    prize->SetCards(cards);
  }
  return prize;
}

// An event's ten race prizes, 300 funds each: five plain, then three with a blue card, one with
// a yellow and one with a black.
const std::pair<int, std::optional<wire::PrizeCardType>> kRacePrizeCards[] = {
    {5, std::nullopt},
    {3, wire::PrizeCardType::BLUE_CARD},
    {1, wire::PrizeCardType::YELLOW_CARD},
    {1, wire::PrizeCardType::BLACK_CARD}};

// Joins the copies with nothing in between, so a separator has to be part of the piece: ",A" taken
// twice gives ",A,A". Zero or fewer times gives an empty text.
std::string RepeatedName(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

// Prizes for the first three places, each with funds, a card and one wild card of matching colour.
// Place numbers follow the order of the table, so its rows must stay sorted from best to worst.
Ptr<List<Ptr<wire::PlacePrize>>> OfflineRaceBuilders::CreatePlacePrizes() {
  struct Place {
    int32_t funds;
    wire::PrizeCardType card;
    wire::WildCardType wildCard;
  };
  const Place places[] = {
      {1000, wire::PrizeCardType::BLACK_CARD, wire::WildCardType::BLUEPRINT_BLACK},
      {500, wire::PrizeCardType::YELLOW_CARD, wire::WildCardType::BLUEPRINT_YELLOW},
      {100, wire::PrizeCardType::BLUE_CARD, wire::WildCardType::BLUEPRINT_BLUE}};
  auto list = New<List<Ptr<wire::PlacePrize>>>();
  int32_t place = 1;
  for (const Place& p : places) {
    Ptr<wire::Prize> prize = FundsPrize(p.funds, p.card);
    auto wild = New<wire::WildCard>();
    wild->SetType(p.wildCard);
    wild->SetAmount(1);
    auto wilds = New<List<Ptr<wire::WildCard>>>();
    wilds->Add(wild);
    prize->SetWildCards(wilds);
    auto entry = New<wire::PlacePrize>();
    entry->SetPlace(place++);
    entry->SetPrize(prize);
    entry->SetColor(0);
    list->Add(entry);
  }
  return list;
}

// Fills in what all event types share, then lets the switch add to or replace it for some types.
// The cost, name and prize list are handed to the event early, and the switch still changes them
// through the local pointers, which relies on the event holding the same objects and not copies.
Ptr<wire::Event> OfflineRaceBuilders::CreateThriftEvent(wire::EventType type) {
  auto event = New<wire::Event>();
  event->SetId(world->NextId());
  event->SetType(type);
  event->SetState(wire::EventState::ASSIGNED);
  event->SetRaceCount(2);
  auto cost = New<wire::Price>();
  cost->SetAmount(10500);
  event->SetParticipationCost(cost);
  auto prizes = New<List<Ptr<wire::Prize>>>();
  // Flattens the table into ten prizes: indexes 0 to 4 are plain, 5 to 7 blue, 8 yellow and 9
  // black. The underground challenge below writes to indexes 1 and 3, so the list must not shrink
  // below four.
  for (const auto& [count, card] : kRacePrizeCards)
    for (int i = 0; i < count; ++i) prizes->Add(FundsPrize(300, card));
  event->SetRacePrizes(prizes);
  // The enum's own name for the type serves as the default event name; the leaderboard types below
  // swap in its localized text where there is one.
  std::string typeName(wire::Describe(type).NameOf(static_cast<int32_t>(type)));
  auto name = New<wire::Variant>();
  name->SetValue_string(RepeatedName("," + typeName, 10));
  event->SetLocalizedName(name);
  auto tracks = New<List<int32_t>>();
  for (int i = 0; i < 20; ++i) tracks->Add(static_cast<int32_t>(wire::RaceTrack::AmsterdamNight));
  event->SetRaceTracks(tracks);
  // The surface is set just when the world prescribes one; otherwise the field stays unset.
  if (world->GameEventSurface) event->SetSurface(*world->GameEventSurface);
  // Read once, so that every time in this event is counted from the same moment. The offsets are
  // in seconds: 2 * 3600 is two hours.
  int64_t now = LocalTimestampNow();
  switch (type) {
    case wire::EventType::SHORT_TERM_LEADERBOARD:
    case wire::EventType::LEAGUE_LEADERBOARD: {
      event->SetResyncEventTimestamp(static_cast<int32_t>(now + 2 * 3600));
      // Their tiles show the name as it comes: the type's own text, as a server names them.
      if (Localization::Exists(typeName))
        name->SetValue_string(RepeatedName("," + Localize(typeName), 10));
      auto group = New<wire::LeaderboardEventGroup>();
      group->SetLeague(wire::LeaderboardEventLeague::BRONZE);
      group->SetCountryGroup(wire::CountryGroup::A);
      group->SetGroupNumber(1);
      event->SetLeaderboardEventGroup(group);
      event->SetPlacePrizes(CreatePlacePrizes());
      break;
    }
    case wire::EventType::UNDERGROUND_CHALLENGE: {
      // Five stages against four rivals each, three losses allowed, for the shop's free daily
      // cash; the later stages add a blueprint of a rarer colour to their cash.
      event->SetRaceCount(5);
      event->SetLossCount(3);
      // Replaces the 10500 set earlier, on the price object the event already has.
      cost->SetAmount(1500);
      event->SetLoss(0);
      event->SetRace(0);
      // Stages count from 0, so this visits 1 and 3, the second and fourth of the five. Stage 1
      // gets a blueprint with 1 plus point and stage 3 one with 2.
      for (int32_t stage = 1; stage < 5; stage += 2) {
        auto blueprint = New<wire::UpgradeBlueprint>();
        blueprint->SetPlusPoints(stage == 1 ? 1 : 2);
        auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
        blueprints->Add(blueprint);
        (*prizes)[static_cast<size_t>(stage)]->SetBlueprints(blueprints);
      }
      break;
    }
    case wire::EventType::TEAM_TOURNAMENT: {
      auto info = New<wire::TeamEventInfo>();
      info->SetNextDayStartTime(static_cast<int32_t>(now + 24 * 3600));
      // The tournament is the offline teams' first team event (compact sports, street tier), so
      // its briefing and standings name it as the team events screen does.
      auto tier = New<wire::CarClassTier>();
      tier->SetCarClass(wire::CarClass::COMPACT_SPORTS);
      tier->SetTier(wire::Tier::STREET);
      auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
      tiers->Add(tier);
      auto restrictions = New<wire::TeamEventRestrictions>();
      restrictions->SetCarClassTiers(tiers);
      info->SetRestrictions(restrictions);
      event->SetTeamEventInfo(info);
      break;
    }
    case wire::EventType::CAR_INTRODUCTION: {
      event->SetResyncEventTimestamp(static_cast<int32_t>(now + 2 * 3600));
      // Five stages of two races, as many as the season screen's strip shows: the list holds
      // each stage's last race.
      event->SetRaceCount(10);
      auto stages = New<List<int32_t>>();
      // Races count from 0, two to a stage: stage 0 is races 0 and 1, stage 4 is races 8 and 9.
      // The last entry must stay one below the race count of ten, so change the two together.
      for (int32_t last : {1, 3, 5, 7, 9}) stages->Add(last);
      event->SetEventStagesNumbers(stages);
      auto info = New<wire::CarIntroEventInfo>();
      // No run yet, so no place on the world leaderboard.
      info->SetRank(0);
      info->SetCurrentEventStage(0);
      info->SetParticipiantsCount(0);
      info->SetPlayersFinishedStageCount(0);
      event->SetCarIntroInfo(info);
      // The world board's places win prizes, as a server's car introduction names them.
      event->SetPlacePrizes(CreatePlacePrizes());
      break;
    }
    // The remaining types keep the shared values: two races, a cost of 10500 and the ten standard
    // prizes.
    default:
      break;
  }
  return event;
}

// Makes one event for each entry of the event type enum, in table order. As CreateThriftEvent
// draws an id every time, that order also fixes which id each type gets.
Ptr<List<Ptr<wire::Event>>> OfflineRaceBuilders::CreateThriftEvents() {
  auto events = New<List<Ptr<wire::Event>>>();
  // CAREER merely selects which enum to describe; any other event type would return the same
  // table.
  const wire::EnumInfo& types = wire::Describe(wire::EventType::CAREER);
  for (uint32_t i = 0; i < types.count; ++i) {
    const auto type = static_cast<wire::EventType>(types.entries[i].value);
    Ptr<wire::Event> event = CreateThriftEvent(type);
    // In a game played the team tournament is one the team registers for first; a car that
    // held one would keep the team events closed. It is still made, so that the records made
    // after it keep their ids.
    if (world->PlayedWorld() && type == wire::EventType::TEAM_TOURNAMENT) continue;
    events->Add(event);
  }
  return events;
}

// Wraps each record in a GameEvent, in the same order and without the types CreateThriftEvents
// left out. Each call builds new events with new ids.
std::vector<Ptr<GameEvent>> OfflineRaceBuilders::CreateEvents() {
  std::vector<Ptr<GameEvent>> events;
  // The list is held here: a range over a temporary's contents would outlive the list.
  Ptr<List<Ptr<wire::Event>>> records = CreateThriftEvents();
  for (const auto& record : *records) events.push_back(New<GameEvent>(record));
  return events;
}
