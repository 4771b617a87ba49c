/*
 * Wraps the steps of the event race with switches set in the scene. Most overrides adjust some
 * state and then call the base, so the start and end requests still go through GameEventRace. The
 * exceptions replace a step entirely: CreateTrack can keep the scene's environment, InitCountdown
 * can start at once, and StartCutScene can place the cars directly. The player's AI controller is
 * created in InitAiController and stepped in PrePhysicsUpdate.
 */
#include "race/modes/game_event_race_debug.h"

#include "car_scene/car_race.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "offline/garage/offline_test_car_manager.h"
#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "race/drag_race_environment.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/OpponentGame.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"

REFLECT(GameEventRaceDebug, GameEventRace, FIELD(environmentManager), FIELD(offlineOpponentCar),
        FIELD(_createCutScene), FIELD(_saveRaceDetails), FIELD(_setManualDistance),
        FIELD(_raceDistance), FIELD(_useFakeCrash), FIELD(_useFakeNitro), FIELD(createTrack),
        FIELD(_autoStart), FIELD(_useAiControllerForPlayer), FIELD(debugSurface),
        FIELD(qualityLevel));

namespace {

// The nitro both cars get in a race with fake nitro: the bonus of a 30 shot for 3 seconds.
constexpr float kFakeNitroShot = 30.0f;
constexpr float kFakeNitroSeconds = 3.0f;

}  // namespace

void GameEventRaceDebug::InitRace() {
  Options::SetQualityLevelIndex(static_cast<int32_t>(qualityLevel));
  // This has to precede the base call, which overwrites Surface only when the event names one.
  Surface = debugSurface;
  if (GameEvent) {
    if (_setManualDistance) {
      GameEvent->ManualDistance = _raceDistance;
    } else {
      // Clears a distance that an earlier race may have left on the same event, so the event's own
      // distance applies again.
      GameEvent->ManualDistance.reset();
    }
  }
  // An event that names a surface still races on it.
  GameEventRace::InitRace();
}

void GameEventRaceDebug::CreateTrack() {
  // A scene without an environment of its own takes the track's.
  if (createTrack || !environmentManager) {
    GameEventRace::CreateTrack();
    return;
  }
  env = environmentManager.get();
}

void GameEventRaceDebug::CreateCarsAsync(Callback<> onComplete) {
  PlayerCar = GetPlayerCar();
  if (offlineOpponentCar.IsSet()) {
    if (Ptr<::PlayerCar> car =
            DependencyInjector::Resolve<OfflineTestCarManager>()->CreateOfflinePlayerCar(
                offlineOpponentCar)) {
      // The opponent is replaced only when a test car was really created; otherwise the one from
      // the start answer remains.
      OpponentCar = car;
    }
  }
  GameEventRace::CreateCarsAsync(std::move(onComplete));
}

void GameEventRaceDebug::InitAiController() {
  GameEventRace::InitAiController();
  if (!_useAiControllerForPlayer) return;
  RacingCar* car = RaceCar.get();
  SceneObject* object = CarObject(car);
  if (!object) return;
  Ptr<AiEventController> ai = object->AddComponent<AiEventController>();
  ai->Init(car);
  ai->SetRaceData(OpponentGame ? OpponentGame->RaceDetails() : nullptr);
  aiControllerPlayer = ai.get();
}

void GameEventRaceDebug::PrePhysicsUpdate() {
  GameEventRace::PrePhysicsUpdate();
  if (!_useAiControllerForPlayer) return;
  if (::AiController* ai = aiControllerPlayer.get()) ai->FixedTick(Tick());
}

void GameEventRaceDebug::InitCountdown() {
  if (_autoStart) {
    Countdown();
    return;
  }
  GameEventRace::InitCountdown();
}

void GameEventRaceDebug::ReportFinish(RacingCar* car, float time) {
  GameEventRace::ReportFinish(car, time);
  // The opponent's finish is reported here too, but only the player's car has details to keep.
  if (!_saveRaceDetails || !car || car != RaceCar.get()) return;
  if (DragPlayerController* c = PlayerController.get()) RaceDetails = c->GetRaceDetails();
}

void GameEventRaceDebug::CreateFinishPoint(wire::Distance distance) {
  GameEventRace::CreateFinishPoint(distance);
  if (_useFakeCrash) ActivateCrashChecker();
}

void GameEventRaceDebug::StartCutScene() {
  if (_useFakeNitro && PlayerCar) {
    // The bonus is worked out from the player's car and given to both, so neither gains an edge
    // from it. It is set before the cut scene choice, so it applies with or without the intro.
    float bonus = PlayerCarUpgrades::CalculateNitroTorqueBonus(*PlayerCar, kFakeNitroShot);
    for (RacingCar* car : {RaceCar.get(), RaceCarOpponent.get()}) {
      if (auto* base = dynamic_cast<CarBase*>(car)) base->SetNitroData(bonus, kFakeNitroSeconds);
    }
  }
  if (_createCutScene) {
    GameEventRace::StartCutScene();
    return;
  }
  DragRaceEnvironment* e = Env();
  // A missing environment or start point falls back to 0 for that coordinate.
  float playerZ = e && e->startPoint ? e->startPoint->Position().z : 0.0f;
  float opponentZ = e && e->startPointOpponent ? e->startPointOpponent->Position().z : 0.0f;
  SetDefaultStateCutScene(RaceCar.get(), e ? e->StartX() : 0.0f, playerZ);
  SetDefaultStateCutScene(RaceCarOpponent.get(), e ? e->StartXOpponent() : 0.0f, opponentZ);
  // With the intro skipped, this path has to reveal the scene and start the player's input itself.
  RevealScene();
  StartUserInteraction();
}
