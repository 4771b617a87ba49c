/*
 * Adds a second car to the drift race and keeps its controller and statistics in step with the
 * base race. InitRace makes the car first and then the statistics, because these take the
 * PlayerCar found while making the car, and only then runs the base. Subclasses supply the
 * opponent's game, start point and controller; if no car can be made, the race goes on with one.
 * Interrupting or ending the race just stops the opponent's engine, so its car and statistics
 * remain for the results until ClearRaceScene removes them.
 */
#include "drift/race/drift_two_car_race.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "player/settings.h"
#include "social/avatar_loader.h"
#include "wire/Opponent.h"

#include "car_scene/car_drift_race.h"
#include "car_scene/car_factory.h"
#include "core/log.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/simulator.h"
#include "net/opponent_game_wrapper.h"
#include "player/player_cars.h"
#include "race/modes/race_mode_helpers.h"
#include "race/results/race_statistics.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/OpponentCar.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"

REFLECT(DriftTwoCarRace, DriftRace);

CarDriftRace* DriftTwoCarRace::OpponentRaceCar() const {
  return opponentRaceCar_.get();
}

FullStatistics* DriftTwoCarRace::OpponentStatistics() const {
  return opponentStatistics_.get();
}

void DriftTwoCarRace::InitRace() {
  InitOpponentRaceCar();
  InitOpponentStatistics();
  DriftRace::InitRace();
}

Ptr<CarDriftRace> DriftTwoCarRace::CreateOpponentRaceCar() {
  Ptr<wire::DriftOpponentGame> game = GetOpponentGame();
  // Set as a side effect for InitOpponentStatistics, and it stays set even if CreateCar then gives
  // no car.
  opponentCar_ = RaceModeHelpers::OpponentPlayerCar(game ? game->OpponentCar() : nullptr);
  if (!opponentCar_) return nullptr;
  return CreateCar(opponentCar_, true, nullptr);
}

void DriftTwoCarRace::InitOpponentRaceCar() {
  // Removes the car of an earlier run first, so a repeated InitRace does not leave two opponents
  // in the scene.
  ClearOpponentRaceCar();
  Ptr<CarDriftRace> car = CreateOpponentRaceCar();
  // Assigned before the null check, so a failure leaves the reference empty, which the methods
  // that use the car test for.
  opponentRaceCar_ = car.get();
  if (!car) {
    Log::Warning("the drift opponent's car could not be made; racing alone");
    return;
  }
  car->GameObject()->SetName("OpponentCar");
  if (Ptr<wire::DriftRaceCarPoint> start = GetOpponentRaceStartPoint()) car->MoveTo(*start);
  car->StartEngine();
  // Made last, when the car is placed, running and reachable through OpponentRaceCar. Without a
  // car there is no controller either.
  opponentController_ = CreateOpponentRaceCarController();
}

void DriftTwoCarRace::ClearOpponentRaceCar() {
  opponentCar_ = nullptr;
  // The controller goes before the car it belongs to, so it does not outlive that car.
  opponentController_.reset();
  if (CarDriftRace* car = opponentRaceCar_.get()) {
    car->StopEngine();
    if (SceneObject* o = car->GameObject()) Destroy(o);
  }
  opponentRaceCar_ = nullptr;
}

void DriftTwoCarRace::InitOpponentStatistics() {
  ClearOpponentStatistics();
  opponentStatistics_ = GameObject()->AddComponent<FullStatistics>().get();
  if (Ptr<wire::DriftOpponentGame> game = GetOpponentGame())
    opponentStatistics_->InitOpponent(nullptr, OpponentGameWrapper(game));
  // Set after InitOpponent, so this value stands whatever that call wrote; it is null when the
  // opponent's car data gave no PlayerCar.
  opponentStatistics_->PlayerCar = opponentCar_;
}

void DriftTwoCarRace::ClearOpponentStatistics() {
  if (FullStatistics* old = opponentStatistics_.get()) Destroy(old);
  opponentStatistics_ = nullptr;
}

void DriftTwoCarRace::StopOpponentRaceCar() {
  if (CarDriftRace* car = opponentRaceCar_.get()) car->StopEngine();
}

void DriftTwoCarRace::FixedRaceTick() {
  DriftRace::FixedRaceTick();
  // One step for every simulated car of the race. The race's cars share one simulation, which
  // the player's step has just moved as a whole: stepping it again would move the player's car
  // twice a tick, its forces taken twice before the rigid bodies step.
  CarDriftRace* car = opponentRaceCar_.get();
  // With no opponent car or no simulator nothing is stepped here, and with the player's simulator
  // the base has done it. Only an opponent on a simulator of its own, or one racing without a
  // player car, gets a step.
  vehicle::VehicleSimulator* sim = car ? car->Simulator() : nullptr;
  CarDriftRace* player = RaceCar();
  if (sim && !(player && player->Simulator() == sim)) sim->Step();
}

void DriftTwoCarRace::InterruptRace() {
  DriftRace::InterruptRace();
  StopOpponentRaceCar();
}

void DriftTwoCarRace::EndRace() {
  DriftRace::EndRace();
  StopOpponentRaceCar();
}

void DriftTwoCarRace::OnRaceEndSuccess(wire::EventType eventType,
                                       const Ptr<wire::PlayerCarModifications>& modifications,
                                       const Ptr<wire::RaceResult>& result) {
  // Time holds the total score in these races, as ApplyRealtimeResult shows, so 0 means no points
  // yet.
  if (FullStatistics* opponent = opponentStatistics_.get()) opponent->Time = 0;
  DriftRace::OnRaceEndSuccess(eventType, modifications, result);
}

void DriftTwoCarRace::ApplyRealtimeResult(const Ptr<wire::DriftRealtimeResult>& result) {
  FullPlayerStatistics* player = PlayerStatistics();
  FullStatistics* opponent = OpponentStatistics();
  // A null result leaves both racers' statistics as they were.
  if (!result) return;
  if (player) {
    player->Draw = result->Draw();
    player->Winner = result->Win();
    player->Awards = result->Awards();
    player->RtmBetEntryFee = result->BetNewEntryFee();
    // Without details the player keeps the earlier score, unlike the opponent below, who is then
    // set to 0.
    if (result->RaceDetails())
      player->Time = static_cast<float>(result->RaceDetails()->TotalScore());
    player->RTMLeagueRatingBefore = result->LeagueScoreBefore();
    player->RTMLeagueRatingAfter = result->LeagueScoreNow();
    // Both ratings must be present, since a change can only be shown from one to the other.
    player->HasActiveRTMLeague = result->HasLeagueScoreBefore() && result->HasLeagueScoreNow();
    player->HasCompletedRTMLeague = result->HasLeagueCompleted() && result->LeagueCompleted();
  }
  if (opponent) {
    if (result->OpponentRaceDetails()) {
      opponent->Time = static_cast<float>(result->OpponentRaceDetails()->TotalScore());
    } else {
      opponent->Time = 0;
      // The flag tells an opponent without a run from one who finished with a score of 0.
      opponent->DNF = true;
    }
  }
}

void DriftTwoCarRace::OpenResultScreen(wire::EventType eventType) {
  auto* result = ShowResultScreen();
  if (!result) return;
  result->Init(this, PlayerStatistics(), opponentStatistics_.get(), eventType, RewardsScreen());
}

void DriftTwoCarRace::InitResultScreenAvatars(DriftRaceResultScreenController* screen) {
  DriftRace::InitResultScreenAvatars(screen);
  Ptr<AvatarLoader> loader = DependencyInjector::Resolve<AvatarLoader>();
  if (!loader || !screen) return;
  // The picture may arrive after the screen has closed; the reference then gives null and the
  // picture is dropped.
  Ref<DriftRaceResultScreenController> target = screen;
  loader->LoadAsync(opponentStatistics_.get(), {{this, [target](Ptr<Texture2D> picture) {
                                                   if (auto* s = target.get())
                                                     s->SetAvatars(nullptr, picture);
                                                 }}});
}

void DriftTwoCarRace::ClearRaceScene(Callback<> continuation) {
  // The opponent is removed before the base call, because that call takes over the continuation,
  // which may already lead on to the next screen.
  ClearOpponentStatistics();
  ClearOpponentRaceCar();
  DriftRace::ClearRaceScene(std::move(continuation));
}
