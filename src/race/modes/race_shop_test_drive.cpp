/*
 * Runs a race between the player's car and an AI driver in an equal car, from scene set-up to the
 * result screen and back to the shop. Set-up creates the cars one after the other, and the last
 * callback brings in the graphics and the cut scene. A finish by all cars and a stalled engine
 * both lead through the delayed result screen to OpenResultView. That method decides the winner
 * itself, from the two measured times, and sets resultShown_, which a stall routine still waiting
 * reads before it opens a result.
 */
#include "race/modes/race_shop_test_drive.h"

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/physics/car_calculator.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/ai_driver_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/results/race_statistics.h"
#include "race/results/statistics_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/RaceDetails.h"

#include <cmath>

REFLECT(RaceShopTestDrive, TwoCarRace);

Ptr<::PlayerCar> RaceShopTestDrive::GetPlayerCar() {
  // The custom car is static and so outlives this component: it has to be cleared before a later
  // test drive can fall back on the player's own car.
  if (CustomPlayerCar) return CustomPlayerCar;
  return TwoCarRace::GetPlayerCar();
}

void RaceShopTestDrive::InitRace() {
  // Set ahead of the base set-up, so that whatever is chosen there by event type already sees
  // TRAINING.
  RaceEventType = wire::EventType::TRAINING;
  TwoCarRace::InitRace();
  // The distance comes from the static RaceDistance and not from a car, so the finish can be
  // placed before the cars exist.
  CreateFinishPoint(GetDistance());
  CreateCarsAsync({{this, [this]() {
                      if (!RaceCar || !RaceCarOpponent) return;
                      InitGraphics(RaceCar.get(), Surface);
                      StartCutScene();
                    }}});
}

void RaceShopTestDrive::CreateCarsAsync(Callback<> onComplete) {
  if (!PlayerCar) {
    Log::Error("no car to test-drive");
    return;
  }
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // The AI driver races the same car: a second car object over the same record.
  OpponentCar = New<::PlayerCar>(PlayerCar->Thrift(), settings ? settings->Cars() : nullptr);
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  SetSimulator(&factory->Simulator());
  // The player's car comes first and the opponent's is requested inside its callback, the reverse
  // of CreateBothCars. A null car at either step ends the chain, so onComplete fires only once
  // both cars exist and InitCars has handed them to the environment.
  factory->Car()->WithSurface(Surface)->For(PlayerCar)->CreateAsync<CarDragRace>(
      {{this, [this, factory, onComplete](CarDragRace* player) {
          if (!player) return;
          RaceCar = player;
          factory->Car()
              ->WithSurface(Surface)
              ->For(OpponentCar)
              ->SetOpponent(true)
              ->CreateAsync<CarDragRace>({{this, [this, onComplete](CarDragRace* opponent) {
                                             if (!opponent) return;
                                             RaceCarOpponent = opponent;
                                             InitCars();
                                             if (FullStatistics* s = OpponentStatistics.get()) {
                                               s->InitTestDrive(RaceCarOpponent.get(), OpponentCar,
                                                                Localize("expertDriver"));
                                             }
                                             onComplete.Fire();
                                           }}});
        }}});
}

// Puts a driver that acts on rpm points in place of the base's replay of a recorded run. The
// points are computed from the player's physics and stock limiter, and they fit the opponent
// because both cars are built over the same record.
void RaceShopTestDrive::InitAiController() {
  RacingCar* player = RaceCar.get();
  RacingCar* opponent = RaceCarOpponent.get();
  // CarObject answers null for a null car, so this call may come before the checks.
  SceneObject* object = CarObject(opponent);
  if (!player || !opponent || !object) return;
  const vehicle::Vehicle& physics = player->Physics();
  std::vector<float> points = CarCalculator::OptimalLaunchAndShiftPointsRpm(
      physics.Desc(), StockRevLimiter(PlayerCar.get(), physics.RevLimiter()));
  DragPlayerController* controller = PlayerController.get();
  float width = controller ? controller->OptimalLaunchWidthInRpm : 750.0f;
  Ptr<AiDriverController> ai = object->AddComponent<AiDriverController>();
  ai->Init(opponent);
  ai->SetRaceData(points, width, RaceDistance);
  AiController = ai.get();
}

void RaceShopTestDrive::PlayerStartLogic() {
  TwoCarRace::PlayerStartLogic();
  // The base has already begun both statistics on this tick, and the opponent's CarStart is
  // repeated below with launch values, so the base call must come first. The second test drops a
  // start tick equal to the pre-countdown tick, when no countdown lies between them.
  if (Tick() != RaceStartTick || Tick() == PreCountdownTick) return;
  // The AI driver's launch counts as perfect when it is; otherwise it is graded as a launch
  // somewhere inside the player's launch window.
  DragPlayerController* c = PlayerController.get();
  RacingCar* opponent = RaceCarOpponent.get();
  FullStatistics* s = OpponentStatistics.get();
  DragRaceEnvironment* e = Env();
  if (!c || !opponent || !s) return;
  float optimal = c->OptimalLaunchRpm();
  float width = c->OptimalLaunchWidthInRpm;
  float rpm = opponent->Physics().EngineRpm();
  if (StatisticsUtils::CalculateRpmGrade(rpm, optimal, width) != Grade::PERFECT) {
    rpm = Random::Shared().Range(StatisticsUtils::MinOptimalLaunchRpm(optimal),
                                 StatisticsUtils::MaxOptimalLaunchRpm(optimal));
  }
  s->CarStart(StartToFinishDistance(e ? e->StartX() : 0.0f), rpm, optimal, width);
}

void RaceShopTestDrive::ReportFinish(RacingCar* car, float time) {
  bool playerFinish = car && car == RaceCar.get() && IsPlayerFinishedCorrectly(car);
  DragPlayerController* controller = PlayerController.get();
  // The timer stops on the finish time in hundredths, before the HUD goes with the last car.
  if (playerFinish && controller && !controller->IsEnded()) {
    // A time of 12.3456 becomes 1234.56, rounds to 1235 and is shown as 12.35.
    controller->UpdateRaceTimer(std::nearbyint(time * 100.0f) / 100.0f);
  }
  TwoCarRace::ReportFinish(car, time);
  // Nothing is sent, but the result screen reads whether the player's run finished.
  if (playerFinish) RaceDetails = FillRaceDetails(time, GetDistance());
  FinishCheckerOnTick* checker = FinishChecker.get();
  // The first car's report normally finds the other still driving; the report that completes the
  // pair opens the result.
  if (checker && checker->AllCarsFinished()) {
    HideHud();
    ShowResultScreenWithDelay();
  }
}

void RaceShopTestDrive::ReportEngineStalled() {
  StartRoutine(StalledResultRoutine());
}

Routine RaceShopTestDrive::StalledResultRoutine() {
  co_await RealSeconds{ENGINE_STALLED_DELAY};
  // During the wait the race may have been interrupted or have shown its result, and then no
  // second one may open.
  if (IsRaceInterrupted || resultShown_) co_return;
  HideHud();
  ShowResultScreenWithDelay();
}

void RaceShopTestDrive::ShowWinAnimation() {
  OpenResultView();
}

void RaceShopTestDrive::OpenResultView() {
  FullPlayerStatistics* player = PlayerStatistics.get();
  FullStatistics* opponent = OpponentStatistics.get();
  if (player && opponent) {
    // A negative time means no finish. The player wins with 12.4 against 12.9 or against -1, but
    // not with equal times or with a time of -1.
    player->Winner = player->Time >= 0 && (opponent->Time < 0 || player->Time < opponent->Time);
  }
  ShowNewResultScreen(false, false, true);
  resultShown_ = true;
}

void RaceShopTestDrive::PrematurelyQuitRace() {
  LoadShop();
}

void RaceShopTestDrive::ProcessAfterRace() {
  LoadShop();
}

void RaceShopTestDrive::LoadShop() {
  ClearRaceScene({{this, [this]() {
                     UIManager* ui = uiManager.get();
                     if (ui && ui->IsInitialized()) ui->LoadScene(SceneName::Shop);
                   }}});
}
