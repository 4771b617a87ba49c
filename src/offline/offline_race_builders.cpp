// The race side of the offline world: opponents with their recorded runs, signed race caches
// and race awards, built as the game server would send them.

#include <filesystem>
#include <fstream>

#include "cars/cars.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "events/game_event.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/mode_remote_config.h"
#include "wire/CarDetails.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheCostAndAward.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/serialization.h"

namespace {

// The name given to the opponent of each full game built here, whichever car it drives.
constexpr const char* kOpponentName = "Opponent Racer";
constexpr const char* kRecordedRunFile = "VehicleData/rd.rd";

// A record kept in a developer's local file; null when the file is not there.
template <class T>
Ptr<T> ReadLocalRecord(const std::string& path) {
  // The error_code overload keeps the check from throwing, so a path that cannot be examined
  // counts as absent and the caller falls back to its built-in data.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  // Compact Thrift is a byte format, so the stream is opened in binary mode to keep line-end
  // translation away from it.
  std::ifstream in(path, std::ios::binary);
  return Serialization::ReadCompactThrift<T>(&in);
}

}  // namespace

// A null car is replaced by the default one from CreateOpponentCar. A car that is passed in is
// used itself, not copied, so details found in a local file are also seen by the caller
// afterwards. The event may be null and matters only for the distance of the run.
Ptr<wire::OpponentGame> OfflineModeManager::CreateOpponentGame(const Ptr<wire::OpponentCar>& car,
                                                               const Ptr<GameEvent>& event) {
  Ptr<wire::OpponentCar> opponentCar = car ? car : CreateOpponentCar(nullptr);
  if (Ptr<Cars::Car> stock = settings->Cars()->Item(opponentCar->CarId())) {
    std::string path = "VehicleData/" + stock->AssetName() + ".cd";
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

// A run from the local file wins over the built-in one, and the event's distance is laid over
// whichever was chosen. The car is not consulted, which is why CreateOpponentGame can pass null
// for it.
Ptr<wire::RaceDetails> OfflineModeManager::CreateRaceDetails(const Ptr<wire::OpponentCar>&,
                                                             const Ptr<GameEvent>& event) {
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
    // The shift ticks ascend and all lie after the start tick of 180; the first comes 132 ticks
    // after it.
    for (int32_t tick : {312, 428, 558, 848, 1364}) gears->Add(tick);
    details->SetGearFrames(gears);
    auto preparation = New<Map<int32_t, int32_t>>();
    for (auto [from, to] :
         {std::pair{0, 11}, {67, 75}, {117, 126}, {158, 165}, {185, 191}, {208, 215}}) {
      // Each entry maps the tick where a span begins to the tick where it ends. The spans are in
      // order and do not overlap; the fifth, 185 to 191, is the first to begin after the start
      // tick of 180.
      preparation->Set(from, to);
    }
    details->SetPreparationFrames(preparation);
  }
  // Without an event the distance stays as the file gave it, or unset on the built-in run.
  if (event) details->SetDistance(event->Distance());
  return details;
}

// The cache is stored inside the result as serialized bytes, so every field has to be set before
// WriteCompactThrift runs; a later change to the cache object would not reach the result.
Ptr<wire::RaceCacheSigned> OfflineModeManager::CreateRaceCacheSigned() {
  auto cache = New<wire::RaceCache>();
  auto awards = New<List<Ptr<wire::RaceCacheCostAndAward>>>();
  for (int i = 0; i < 20; ++i) awards->Add(New<wire::RaceCacheCostAndAward>());
  cache->SetRaceAwards(awards);
  // The timestamp is in whole seconds, the remainder dropped: 5999 ms would become 5.
  cache->SetTimestamp(Time::NowUnixMs() / 1000);
  cache->SetFundsAward(0);
  auto signed_ = New<wire::RaceCacheSigned>();
  signed_->SetRaceCache(Serialization::WriteCompactThrift(cache.get()));
  return signed_;
}

Ptr<wire::RaceAwards> OfflineModeManager::CreateRaceAwards(const Ptr<::PlayerCar>& car,
                                                           std::optional<wire::EventType> type) {
  int32_t funds = 100;
  if (type) {
    funds = Injector::Resolve<RacePrizeMultiplierRemoteConfigManager>()->ApplyOffline(*type, funds);
  }
  auto awards = New<wire::RaceAwards>();
  awards->SetClanPoints(1);
  awards->SetOriginalFunds(funds);
  awards->SetTotalFunds(funds);
  auto consumables = New<Map<wire::Consumable, int32_t>>();
  // The number serves as both kind and amount, so consumable 3 comes with an amount of 3, and the
  // eight entries add up to 36.
  for (int32_t n = 1; n <= 8; ++n) consumables->Set(static_cast<wire::Consumable>(n), n);
  awards->SetConsumables(consumables);
  // The upper bound is exclusive, so one to four items are made. The count is drawn once and kept
  // on the manager, where the loop reads it back on each pass; the items then get the ids 0 up to
  // the count less one.
  SetNumberOfCreatedAwards(Random::Shared().Range(1, 5));
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (int32_t n = 0; n < NumberOfCreatedAwards(); ++n) {
    auto item = New<wire::InventoryItem>();
    item->SetId(n);
    // TODO(OfflineModeManager.CreateBlueprint): upgradeBlueprint = the car's blueprint pattern n.
    items->Add(item);
  }
  (void)car;
  awards->SetCollectedInventoryItems(items);
  return awards;
}
