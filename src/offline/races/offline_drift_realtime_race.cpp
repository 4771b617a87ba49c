/*
 * Runs the real-time drift race against a recorded rival. The replay's ticks are copied into a
 * tick model, a controller moves the opponent's car from that model, and each fixed tick of the
 * driving phase advances it once. The model and the car must both exist before the controller can
 * be made.
 */
#include "offline/races/offline_drift_realtime_race.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "player/settings.h"
#include "realtime/network_connector.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/Opponent.h"

#include "car_scene/car_drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "race/results/race_statistics.h"
#include "wire/DriftRaceCarPoint.h"

#include "car_scene/car_drift_race.h"
#include "drift/drift_realtime_managers.h"
#include "drift/race/drift_tick_models.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftTickData.h"

REFLECT(OfflineDriftRealtimeRace, DriftRealtimeRace);

std::unique_ptr<DriftTicksModel> OfflineDriftRealtimeRace::CreateOpponentTickModel() {
  // With no manager, replay or tick data the list stays empty, and a model without records is
  // returned, not null.
  std::vector<Ptr<wire::DriftTickData>> ticks;
  Ptr<wire::DriftReplayRaceData> replay =
      realtimeManager ? realtimeManager->DriftReplayRaceData() : nullptr;
  if (replay && replay->PlayerTicks() && replay->PlayerTicks()->TicksData())
    for (const Ptr<wire::DriftTickData>& t : *replay->PlayerTicks()->TicksData())
      ticks.push_back(t);
  return std::make_unique<DriftTicksModel>(std::move(ticks));
}

std::unique_ptr<DriftCarController> OfflineDriftRealtimeRace::CreateOpponentRaceCarController() {
  CarDriftRace* car = OpponentRaceCar();
  DriftTicksModel* ticks = OpponentTickModel();
  // Returns null while either the car or its ticks are missing, so the caller must allow for
  // having no controller.
  if (!car || !ticks) return nullptr;
  return std::make_unique<DriftCarTickController>(*car, *ticks);
}

void OfflineDriftRealtimeRace::PreFixedRaceTick() {
  // The base class does its own work for the tick first; the opponent moves after it, and only
  // while the race is being driven.
  DriftRealtimeRace::PreFixedRaceTick();
  // Never connected, the real-time path never ticks the opponent: this is its one tick.
  if (IsRaceDriving()) TickOpponent();
}
