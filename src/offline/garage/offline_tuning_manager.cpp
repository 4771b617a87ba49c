/*
 * Serves recorded test runs from the base TuningManager and falls back to assembled ones when
 * MakeUpTestRaces is on. Both getters ask the base first, so recorded and made-up runs are not
 * mixed in one answer.
 */
#include "offline/garage/offline_tuning_manager.h"

#include "offline/races/offline_race_builders.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/codec.h"

REFLECT(OfflineTuningManager, TuningManager);

// Takes an opponent game from the race builders, then overrides its time and, where possible, its
// opponent's gearing.
Ptr<wire::TuningTestRaceData> OfflineTuningManager::CreateTestRace() {
  auto game = races->CreateOpponentGame(nullptr, nullptr);
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(1000);
  game->SetRaceDetails(details);
  auto cars = settings->Cars()->All();
  // With an empty catalogue, or a first car without details, the game keeps the opponent the
  // builder gave it.
  if (!cars.empty() && cars.front()->Thrift()->Details()) {
    // Cloning keeps the test gearing out of the catalogue's own record.
    auto carDetails = wire::Clone(cars.front()->Thrift()->Details());
    carDetails->SetRevLimiter(7500);
    carDetails->SetFinalDrive(5000);
    carDetails->SetGears(
        New<List<int32_t>>(std::vector<int32_t>{3500, 2500, 2000, 1500, 1000, 500}));
    if (!game->OpponentCar()) game->SetOpponentCar(New<wire::OpponentCar>());
    game->OpponentCar()->SetDetails(carDetails);
  }
  auto race = New<wire::TuningTestRaceData>();
  race->SetOpponentGame(game);
  return race;
}

// The player's own runs are recorded on the device, offline too: those are what the pages show.
// Made-up runs stand in only where the car was never tried, and only when asked for.
Ptr<wire::TuningTestRaceData> OfflineTuningManager::GetBestRace(wire::Distance distance,
                                                                wire::Surface surface) {
  if (auto recorded = TuningManager::GetBestRace(distance, surface)) return recorded;
  return MakeUpTestRaces ? CreateTestRace() : nullptr;
}

Ptr<List<Ptr<wire::TuningTestRaceData>>> OfflineTuningManager::GetTestRaces(
    const Ptr<wire::TuningTestdriveKey>& raceKey) {
  // An empty recorded list counts as no runs, just like null.
  if (auto recorded = TuningManager::GetTestRaces(raceKey); recorded && recorded->Count() > 0)
    return recorded;
  if (!MakeUpTestRaces) return nullptr;
  auto races = New<List<Ptr<wire::TuningTestRaceData>>>();
  // The surface's numeric value sets the count: value 0 gives one run, value 1 gives two. A null
  // key counts as 0.
  const int count = (raceKey ? static_cast<int>(raceKey->Surface()) : 0) + 1;
  for (int i = 0; i < count; ++i) races->Add(CreateTestRace());
  return races;
}
