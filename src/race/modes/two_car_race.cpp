/*
 * Takes a player and an opponent, by default a recorded run, from car creation to the result.
 * Set-up is a chain of callbacks: the cars, the cut scene, the controllers, then a countdown set
 * off by the first accelerator press, which turns physics on. Each tick starts, replays and checks
 * the opponent beside the player, counted from RaceStartTick. A correct finish or a blown engine
 * leads to an end request whose answer corrects the statistics before the result opens; a stall
 * goes to the result without one.
 */
#include "race/modes/two_car_race.h"

#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/views/super_box_controller.h"

#include "ads/ads_race_result.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "core/injector.h"
#include "core/input/haptics_manager.h"
#include "core/settings/options.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "lobby/popups/rate_us_manager.h"
#include "net/opponent_game_wrapper.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/hud/drag_hud_builder.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "race/rules/race_state_hash.h"
#include "race/screens/win_race_screen_controller.h"
#include "social/avatar_loader.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "wire/AntiCheatConfig.h"
#include "wire/Config.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PrizeBox.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/thrift_extensions.h"

#include <cmath>
#include <limits>

REFLECT(TwoCarRace, DragRace, FIELD(Token), FIELD(CrashCost), FIELD(PreviousRaceNum));

void TwoCarRace::InitRace() {
  // Each race gets a new randomizer, so nothing carries over from an earlier one.
  // OpponentOverRevCheck does nothing without it.
  aiBlowRandomizer_ = std::make_unique<EngineBlowRandomizer>(0);
  DragRace::InitRace();
}

void TwoCarRace::InitStatistics() {
  DragRace::InitStatistics();
  // A repeated call must not leave two opponent statistics on the object, so the old component is
  // switched off and destroyed before its successor is added.
  if (FullStatistics* old = OpponentStatistics.get()) {
    old->SetEnabled(false);
    DestroyImmediate(old);
  }
  if (SceneObject* self = GameObject()) {
    OpponentStatistics = self->AddComponent<FullStatistics>().get();
  }
}

wire::Distance TwoCarRace::OpponentRunDistance() const {
  if (OpponentGame && OpponentGame->RaceDetails() && OpponentGame->RaceDetails()->HasDistance()) {
    return OpponentGame->RaceDetails()->Distance();
  }
  return wire::Distance::DISTANCE_1_4;
}

float TwoCarRace::OpponentTimeForOfflineEnd() const {
  const FinishCheckerOnTick* checker = FinishChecker.get();
  const FullStatistics* opponent = OpponentStatistics.get();
  // An opponent without a finish gets the largest float, so a comparison treats it as slower than
  // the player.
  if (!opponent || !checker || !checker->OpponentCarFinished())
    return std::numeric_limits<float>::max();
  return opponent->Time;
}

wire::Distance TwoCarRace::GetDistance() const {
  return OpponentRunDistance();
}

void TwoCarRace::PrepareRaceAsync() {
  // The costs arm the checker from a ratio of two: 200 against a crash cost of 100 does, 199 does
  // not. Testing CrashCost first also keeps the division away from zero.
  if (CrashCost >= 1 && maintenanceCost >= 1 && maintenanceCost / CrashCost >= 2) {
    ActivateCrashChecker();
  }
  CreateCarsAsync({{this, [this]() {
                      // CreateBothCars fires its callback even when a car could not be made, so
                      // both are tested before the race goes on.
                      if (!RaceCar || !RaceCarOpponent) return;
                      CreateFinishPoint(GetDistance());
                      if (FullStatistics* s = OpponentStatistics.get()) {
                        // The opponent's identity for the result screens; a run without a
                        // recorded opponent keeps the mode's name for it.
                        if (OpponentGame && OpponentGame->Opponent()) {
                          s->InitOpponent(RaceCarOpponent.get(), OpponentGameWrapper(OpponentGame));
                          s->PlayerName = GetOpponentName();  // a mode may name it its way
                        } else {
                          s->Init(RaceCarOpponent.get(), GetOpponentName());
                        }
                        s->PlayerCar = OpponentCar;
                      }
                      LoadOpponentAvatarForRaceResult();
                      if (DragHud* h = hud.get()) {
                        if (auto* builder = h->GameObject()->GetComponent<DragHUDBuilder>())
                          builder->SetUpGearshiftElements();
                      }
                      InitGraphics(RaceCar.get(), Surface);
                      StartCutScene();
                    }}});
}

void TwoCarRace::CreateCars() {
  // The empty callback creates the cars alone, without the finish, the opponent's identity and the
  // cut scene that PrepareRaceAsync attaches.
  CreateCarsAsync({});
}

void TwoCarRace::CreateCarsAsync(Callback<> onComplete) {
  CreateBothCars(std::move(onComplete), nullptr);
}

void TwoCarRace::CreateBothCars(Callback<> onComplete,
                                const Ptr<wire::GearboxTuning>& opponentGearbox) {
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  SetSimulator(&factory->Simulator());
  // The opponent's car first, then the player's; the race goes on once both are set up.
  factory->Car()
      ->WithSurface(Surface)
      ->WithGearboxTuning(opponentGearbox)
      ->For(OpponentCar)
      ->SetOpponent(true)
      ->CreateAsync<CarDragRace>({{this, [this, factory, onComplete](CarDragRace* opponent) {
                                     if (opponent) RaceCarOpponent = opponent;
                                     // The outer callback captures the factory, which keeps it
                                     // alive until the second car has been requested.
                                     factory->Car()
                                         ->WithSurface(Surface)
                                         ->WithGearboxTuning(PlayerCarGearboxTuning)
                                         ->For(PlayerCar)
                                         ->CreateAsync<CarDragRace>(
                                             {{this, [this, onComplete](CarDragRace* player) {
                                                 if (player) RaceCar = player;
                                                 // InitCars runs even if a car is missing, and before
                                                 // onComplete, so the environment already knows the
                                                 // cars when set-up continues.
                                                 InitCars();
                                                 onComplete.Fire();
                                               }}});
                                   }}});
}

// Sets up the environment and the player's statistics only. The opponent's statistics are left to
// the caller, because its identity comes from a recorded run here and from a label in the test
// drive.
void TwoCarRace::InitCars() {
  if (DragRaceEnvironment* e = Env()) {
    e->PlayerCar = RaceCar.get();
    e->OpponentCar = RaceCarOpponent.get();
    e->InitCameraControllerAnchors();
    e->ApplyLightprobes();
  }
  if (FullPlayerStatistics* s = PlayerStatistics.get()) {
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    s->InitPlayer(RaceCar.get(), settings ? settings->Profile().get() : nullptr, PlayerCar);
  }
}

std::string TwoCarRace::GetOpponentName() const {
  return OpponentGame ? OpponentNames::GetOpponentName(*OpponentGame) : std::string();
}

// Places both cars and starts their engines before the scene is revealed, so they are not seen
// elsewhere first. StartUserInteraction is the intro's callback, so the controllers are made only
// after it. A missing start point leaves that coordinate at 0.
void TwoCarRace::StartCutScene() {
  DragRaceEnvironment* e = Env();
  float playerZ = e && e->startPoint ? e->startPoint->Position().z : 0.0f;
  float opponentZ = e && e->startPointOpponent ? e->startPointOpponent->Position().z : 0.0f;
  SetDefaultStateCutScene(RaceCar.get(), e ? e->StartX() : 0.0f, playerZ);
  SetDefaultStateCutScene(RaceCarOpponent.get(), e ? e->StartXOpponent() : 0.0f, opponentZ);
  RevealScene();
  PlayIntro(RaceCar.get(), {{this, &TwoCarRace::StartUserInteraction}});
}

void TwoCarRace::SetDefaultStateCutScene(RacingCar* car, float x, float z) {
  if (!car) return;
  car->SetStartPosition(x, z);
  car->StartEngine();
}

void TwoCarRace::StartUserInteraction() {
  // The race can be interrupted while the intro plays, and then no controllers or countdown may be
  // set up.
  if (IsRaceInterrupted) return;
  EnableRaceCameraControllers();
  InitFinish(RaceCar.get(), RaceCarOpponent.get());
  InitAiController();
  InitPlayerController();
  InitCountdown();
  if (Options::IsHapticsEnabled())
    DependencyInjector::Resolve<HapticsManager>()->HapticFeedbackImpactMedium();
}

void TwoCarRace::InitCountdown() {
  if (DragPlayerController* c = PlayerController.get()) {
    // Cleared first, so that a second call still leaves one Countdown subscription and one press
    // starts one countdown.
    c->FirstAccelCallback.Clear();
    c->FirstAccelCallback += {this, &TwoCarRace::Countdown};
  }
}

void TwoCarRace::InitAiController() {
  InitRecordedAi<AiEventController>();
}

// A car's owner may be the scene object itself or a component attached to one, and the casts tell
// which. Any other owner gives null, which callers have to handle.
SceneObject* TwoCarRace::CarObject(RacingCar* car) {
  if (!car) return nullptr;
  if (auto* object = dynamic_cast<SceneObject*>(&car->Owner())) return object;
  if (auto* component = dynamic_cast<Component*>(&car->Owner())) return component->GameObject();
  return nullptr;
}

// Returns true once per race, and the caller may send the end request only then. The wallet is
// noted at that moment, before the request goes out, so the amounts are those from before the
// awards.
bool TwoCarRace::BeginEndRequest() {
  if (endSent_) return false;
  endSent_ = true;
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  fundsBefore_ = profile ? profile->Funds() : 0;
  premiumFundsBefore_ = profile ? profile->PremiumFunds() : 0;
  return true;
}

bool TwoCarRace::CheatWin() const {
  DragPlayerController* c = PlayerController.get();
  return RaceRules::kDevelopmentBuild && c && c->CheatWin.has_value();
}

// Adds the replay controller to the opponent car's object, or to the race's own object when the
// car has none. The run handed over is null when there is no recorded game.
template <class Controller>
void TwoCarRace::InitRecordedAi() {
  RacingCar* car = RaceCarOpponent.get();
  if (!car) return;
  SceneObject* object = CarObject(car);
  if (!object) object = GameObject();
  Ptr<Controller> ai = object->AddComponent<Controller>();
  ai->Init(car);
  ai->SetRaceData(OpponentGame ? OpponentGame->RaceDetails() : nullptr);
  AiController = ai.get();
}

// The template's body is in this source file alone, so each controller type that another file uses
// needs an instantiation here; without it the program would not link.
template void TwoCarRace::InitRecordedAi<AiEventController>();
template void TwoCarRace::InitRecordedAi<AiReactionEventController>();

void TwoCarRace::InitPlayerController() {
  DragPlayerController* c = PlayerController.get();
  RacingCar* car = RaceCar.get();
  if (!c || !car) return;
  c->InitController(car, StockRevLimiter(PlayerCar.get(), car->Physics().RevLimiter()),
                    RaceCarOpponent.get(), GetDistance(), Surface);
}

void TwoCarRace::Countdown() {
  StartRoutine(CountdownRoutine());
}

// Waits a random time before the countdown when the config gives both bounds. They are in
// milliseconds: 500 and 1500 give a wait between 0.5 and 1.5 seconds. If either is absent, the
// countdown is prepared at once.
Routine TwoCarRace::CountdownRoutine() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  const auto* record = config ? config->GetThriftData().get() : nullptr;
  const auto& antiCheat = record ? record->AntiCheatConfig() : nullptr;
  if (antiCheat && antiCheat->HasStartDelayMin() && antiCheat->HasStartDelayMax()) {
    float delay = Random::Shared().Range(antiCheat->StartDelayMin() / 1000.0f,
                                         antiCheat->StartDelayMax() / 1000.0f);
    co_await Seconds{delay};
  }
  if (DragPlayerController* c = PlayerController.get()) c->PrepareCountdown();
  // Physics starts only after the countdown is prepared, so the first tick does not run ahead of
  // the controller.
  PhysicsEnabled = true;
}

void TwoCarRace::PrePhysicsUpdate() {
  DragRace::PrePhysicsUpdate();
  // The start comes before the replay, so on the start tick the car is already accelerating when
  // the controller handles that tick.
  OpponentStartLogic();
  if (::AiController* ai = AiController.get()) ai->FixedTick(tick_);
}

void TwoCarRace::OpponentStartLogic() {
  // Testing for equality rather than for a later tick makes the start happen once.
  if (tick_ != RaceStartTick) return;
  if (RacingCar* car = RaceCarOpponent.get()) car->StartAcceleration();
}

void TwoCarRace::UpdateAccelarationAndTractionControl() {
  DragRace::UpdateAccelarationAndTractionControl();
  if (RacingCar* car = RaceCarOpponent.get()) car->UpdateAccelarationAndTractionControl(tick_);
}

// The start is a parameter because the two cars can have different start points:
// ReactionOpponentStartLogic passes the opponent's. The checker's distance field serves when it
// has no scene object.
float TwoCarRace::StartToFinishDistance(float startX) const {
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (!checker) return 0;
  SceneObject* o = checker->GameObject();
  return (o ? o->Position().x : checker->distance) - startX;
}

float TwoCarRace::StartPlayerStatistics() {
  DragRaceEnvironment* e = Env();
  float distance = StartToFinishDistance(e ? e->StartX() : 0.0f);
  DragPlayerController* c = PlayerController.get();
  RacingCar* car = RaceCar.get();
  if (FullPlayerStatistics* s = PlayerStatistics.get(); s && c && car) {
    s->CarStart(distance, car->Physics().EngineRpm(), c->OptimalLaunchRpm(),
                c->OptimalLaunchWidthInRpm);
  }
  // Returned even when no statistics were begun, because PlayerStartLogic starts the opponent's
  // with the same distance.
  return distance;
}

void TwoCarRace::PlayerStartLogic() {
  DragRace::PlayerStartLogic();
  if (tick_ != RaceStartTick) return;
  float distance = StartPlayerStatistics();
  if (FullStatistics* s = OpponentStatistics.get()) s->CarStart(distance);
  // The car's best on this distance so far, for the result's record check.
  if (Ptr<wire::PlayerCarRecords> records = GetRecords()) {
    if (FullPlayerStatistics* s = PlayerStatistics.get()) {
      s->OldRecord = ThriftExtensions::FromFixedFloat(records->BestTime());
      s->OldTopSpeed = ThriftExtensions::FromFixedFloat(records->TopSpeed());
    }
  }
}

// Adds the opponent's physics and nitro state to the base hash, so that a simulation differing
// only in the opponent can be told apart too. Without an opponent car the base hash alone goes in.
uint64_t TwoCarRace::StateHash() const {
  RaceStateHash h;
  h.Add(DragRace::StateHash());
  if (RacingCar* car = RaceCarOpponent.get()) {
    h.Add(car->Physics().StateHash()).Add(car->IsNitroActive());
  }
  return h.Value();
}

void TwoCarRace::PostPhysicsUpdate() {
  DragRace::PostPhysicsUpdate();
  // Stands before the IsEnded test, so the opponent's engine is still checked after the player's
  // run is over.
  OpponentOverRevCheck();
  DragPlayerController* c = PlayerController.get();
  if (!c || c->IsEnded()) return;
  CheatCheck();
  DragRaceEnvironment* e = Env();
  float startX = e ? e->StartX() : 0.0f;
  FinishCheckerOnTick* checker = FinishChecker.get();
  // Ticks count from the start: tick 200 with a start at 150 gives 50.
  int ticks = tick_ - RaceStartTick;
  if (FullStatistics* s = OpponentStatistics.get(); s && RaceCarOpponent) {
    // The opponent's shifts are not judged; its statistics get a perfect grade throughout.
    s->UpdateStatistics(RaceCarOpponent->FrontX() - startX, Grade::PERFECT, ticks,
                        checker && checker->OpponentCarFinished());
  }
  if (FullPlayerStatistics* s = PlayerStatistics.get(); s && RaceCar) {
    // A blown engine overrides the grade of the last shift with EARLY.
    s->UpdateStatistics(RaceCar->FrontX() - startX,
                        c->EngineBlown ? Grade::EARLY : c->ShiftGradeOnLastGearShift, ticks,
                        checker && checker->PlayerCarFinished());
  }
  OpponentPrematureStop();
}

void TwoCarRace::CheatCheck() {
  if (!RaceRules::kDevelopmentBuild) return;
  DragPlayerController* c = PlayerController.get();
  if (!c || !c->CheatWin.has_value()) return;
  bool win = *c->CheatWin;
  // A cheated win gives the player 1 second and the opponent 100, and a cheated loss swaps the
  // two.
  ReportFinish(RaceCar.get(), win ? 1.0f : 100.0f);
  if (FinishCheckerOnTick* checker = FinishChecker.get()) checker->SetEndRace(true);
  ReportFinish(RaceCarOpponent.get(), win ? 100.0f : 1.0f);
}

void TwoCarRace::OpponentOverRevCheck() {
  ::AiController* ai = AiController.get();
  RacingCar* car = RaceCarOpponent.get();
  // A finished or already blown opponent is left alone, so its engine can blow at most once.
  if (!ai || !car || !OpponentCar || ai->Finished || ai->EngineBlown) return;
  int durability = Durability(OpponentCar.get());
  // A durability below 1 means the engine is not put to the test at all.
  if (durability < 1 || !aiBlowRandomizer_) return;
  int rpm = static_cast<int>(car->Physics().EngineRpm());
  int stock = static_cast<int>(StockRevLimiter(OpponentCar.get(), car->Physics().RevLimiter()));
  if (!aiBlowRandomizer_->IsEngineBlown(rpm, stock, durability)) return;
  ai->EngineBlown = true;
  // OpponentPrematureStop counts its two delays from this tick.
  aiCarPrematurelyStopedTick_ = tick_;
  car->Crash();
}

void TwoCarRace::OpponentPrematureStop() {
  ::AiController* ai = AiController.get();
  RacingCar* car = RaceCarOpponent.get();
  if (!ai || !car || !OpponentCar || !ai->EngineBlown || ai->Finished) return;
  // An engine blown at tick 300 loses acceleration at tick 350 and the car is stopped at 400. Each
  // equality holds for a single tick, so each step happens once.
  if (tick_ == aiCarPrematurelyStopedTick_ + 50) car->StopAcceleration();
  if (tick_ == aiCarPrematurelyStopedTick_ + 100) car->StopCar();
}

void TwoCarRace::ReportFinish(RacingCar* car, float time) {
  DragRace::ReportFinish(car, time);
  if (!car) return;
  // A player's finish that does not count, such as one after a disqualification, leaves the
  // statistics without a finish time.
  if (car == RaceCar.get() && IsPlayerFinishedCorrectly(car)) {
    if (FullPlayerStatistics* s = PlayerStatistics.get()) s->CarFinish(time);
  }
  if (car == RaceCarOpponent.get()) {
    if (FullStatistics* s = OpponentStatistics.get()) {
      s->CarFinish(time);
      // The end answer came before the replay crossed the line: the recorded time stands.
      if (opponentRecordedTime_) s->Time = *opponentRecordedTime_;
    }
    // From here on the engine checks skip this opponent, and RivalStillDriving releases whoever
    // waits for it.
    if (::AiController* ai = AiController.get()) ai->Finished = true;
  }
  if (ReportsRaceEnd()) ReportFinishWithEvent(car, time);
}

void TwoCarRace::ReportFinishWithEvent(RacingCar* car, float time) {
  if (car != RaceCar.get() || !IsPlayerFinishedCorrectly(car)) return;
  // The details are stored before the wait that follows, so they hold the run as it was at the
  // line.
  RaceDetails = FillRaceDetails(time, OpponentRunDistance());
  WaitAndReportRaceEnd(time);
}

void TwoCarRace::WaitAndReportRaceEnd(float time) {
  StartRoutine(WaitAndReportRaceEndRoutine(time));
}

// An interruption during the delay normally ends the routine without a request. With
// endWhenInterrupted the race is still finished, but the HUD and the maintenance costs are left as
// they are.
Routine TwoCarRace::WaitAndReportRaceEndRoutine(float time, bool endWhenInterrupted) {
  float delay = GetResultScreenDelay();
  if (delay > 0) co_await Seconds{delay};
  if (!IsRaceInterrupted) {
    HideHud();
    maintenance->FillMaintenanceCosts(CrashCost, maintenanceCost);
  } else if (!endWhenInterrupted) {
    co_return;
  }
  FinishRace(time);
}

float TwoCarRace::GetResultScreenDelay() const {
  DragRaceEnvironment* e = Env();
  // A photo finish holds the result back for 2 seconds; in other cases it follows without a delay.
  return e && e->IsPhotoFinish() ? 2.0f : 0.0f;
}

// When the opponent is still on its way, it gets the player's time for now and the flag records
// that. OnRaceEndSuccess then puts the recorded time in its place, or clears it if there is none
// and the opponent has still not finished.
void TwoCarRace::FinishRace(float time) {
  FinishCheckerOnTick* checker = FinishChecker.get();
  if (!checker || !checker->AllCarsFinished()) {
    if (FullStatistics* s = OpponentStatistics.get()) {
      s->CarFinish(time);
      opponentTimedAtPlayersFinish_ = true;
    }
  }
  SendEndRace();
}

// Lets the server's answer override what was measured here, then opens the results. The winner and
// the times must be in place before ShowResultsScreen, which reads them for the ads, the rating
// prompt and the win banner.
void TwoCarRace::OnRaceEndSuccess(const Ptr<wire::PlayerCarModifications>& modifications,
                                  bool realtime, const Ptr<wire::RaceResult>& result) {
  FullPlayerStatistics* stats = PlayerStatistics.get();
  if (stats && modifications && modifications->Records()) {
    stats->BestTime = modifications->Records()->BestTime() / 1000.0f;
  }
  if (stats && result) {
    // The answer is in milliseconds: 12345 becomes 12.345 seconds. Without a verified time the
    // player's time becomes 0.
    stats->Time = result->HasVerifiedRaceTime() ? result->VerifiedRaceTime() / 1000.0f : 0.0f;
    stats->Winner = result->Win();
    stats->Awards = result->Awards();
    stats->AwardResult = result->AwardResult();
  }
  DragPlayerController* c = PlayerController.get();
  // A blown engine sent its own finish events in ReportEngineBlown, so they are not sent a second
  // time here.
  if (stats && c && !c->EngineBlown) {
    // A real-time race names the opponent who drove it; a recorded run has none.
    FullStatistics* opponent = OpponentStatistics.get();
    int64_t opponentId = realtime && opponent ? static_cast<int64_t>(opponent->PlayerId) : -1;
    SendRaceFinishEvent(PlayerCarRank(), opponentId, stats->Winner ? "win" : "lose", stats->Time);
    SendRaceCompletedGameStatsEvent();
  }
  // The recorded run's time replaces the one measured here. A run that names none keeps a
  // finish the opponent drove, but the player's own time is no time of the opponent's: without
  // one its card shows that it has none.
  if (FullStatistics* s = OpponentStatistics.get(); s && OpponentGame) {
    const Ptr<wire::RaceDetails>& run = OpponentGame->RaceDetails();
    if (run && run->RaceTime() > 0) {
      s->Time = run->RaceTime() / 1000.0f;
      // Kept for a replay that crosses the line later: ReportFinish then restores this value over
      // the time it has just measured.
      opponentRecordedTime_ = s->Time;
    } else if (const FinishCheckerOnTick* checker = FinishChecker.get();
               opponentTimedAtPlayersFinish_ && !(checker && checker->OpponentCarFinished())) {
      s->Time = 0;
    }
  }
  HideHud();
  ShowResultsScreen();
}

void TwoCarRace::ShowResultsScreen() {
  FullPlayerStatistics* stats = PlayerStatistics.get();
  AdsRaceResult::IncreaseAdsProgress(stats && stats->Winner, RaceEventType);
  if (stats) DependencyInjector::Resolve<RateUsManager>()->ProcessRaceResults(*stats);
  ShowFadeScreen();
  // ShowWinAnimation is virtual, so a mode can go straight to its result, as the test drive does.
  ShowWinAnimation();
}

void TwoCarRace::ShowWinAnimation() {
  resultShown_ = true;
  FullPlayerStatistics* stats = PlayerStatistics.get();
  DragPlayerController* c = PlayerController.get();
  UIManager* ui = uiManager.get();
  // The banner is for a real win in a mode that has one. A loss, a cheated race or an interface
  // that is not ready goes straight to the result.
  if (!stats || !stats->Winner || !HasWinScreen() || (c && c->CheatWin.has_value()) || !ui ||
      !ui->IsInitialized()) {
    OpenResultView();
    return;
  }
  // The banner is made when it is due: its animator samples its first pose only while active.
  WinRaceScreenController* win = ui->Open<WinRaceScreenController>();
  // Remembered so that ClearRaceScene can dispose of the banner if the race is left while it is
  // open.
  winScreen_ = win;
  if (!win) {
    OpenResultView();
    return;
  }
  win->SetWinLabel(OpponentStatistics.get());
  // The result waits until the banner is closed, so the two are not open together.
  win->OnClosed += {this, &TwoCarRace::OpenResultView};
}

void TwoCarRace::ShowResultScreen(wire::EventType type, bool carBoosters, bool checkRecord) {
  if (IsNewRaceResultScreen(type)) {
    ShowNewResultScreen(carBoosters, checkRecord, true);
  } else {
    ShowOldResultScreen(type, carBoosters, checkRecord);
  }
}

void TwoCarRace::InstantiateRaceResultScreens() {
  // The base makes its screens first. A rewards screen already held ends the method, so a second
  // call does not add another.
  DragRace::InstantiateRaceResultScreens();
  // The older result screen hands over to its rewards screen, which waits hidden until then.
  if (IsNewRaceResultScreen(RaceEventType) || rewardsScreen_) return;
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  if (auto* rewards = ui->InstantiateScreen<RaceRewardsScreenController>()) {
    rewards->GameObject()->SetActive(false);
    rewardsScreen_ = rewards;
  }
}

void TwoCarRace::SetAvatarsForRaceResult() {
  DragRace::SetAvatarsForRaceResult();
  if (IsNewRaceResultScreen(RaceEventType)) LoadOpponentAvatarForRaceResult();
}

void TwoCarRace::SetOldAvatarsForRaceResult() {
  DragRace::SetOldAvatarsForRaceResult();
  LoadOpponentAvatarForRaceResult();
}

// Loads the opponent's picture for the newer result screen if it exists, otherwise for the older
// one. The picture can arrive after the screen is gone, so the callback holds a reference and
// tests it before use.
void TwoCarRace::LoadOpponentAvatarForRaceResult() {
  Ptr<AvatarLoader> loader = DependencyInjector::Resolve<AvatarLoader>();
  if (!loader || !OpponentGame) return;
  if (RaceResultScreen* fresh = newRaceResultScreen.get()) {
    Ref<RaceResultScreen> screen = fresh;
    loader->LoadAsync(OpponentGame, {{this, [screen](Ptr<Texture2D> picture) {
                                        if (RaceResultScreen* s = screen.get())
                                          s->SetAvatars(nullptr, picture);
                                      }}});
  } else if (RaceResultScreenController* older = oldRaceResultScreen.get()) {
    Ref<RaceResultScreenController> screen = older;
    loader->LoadAsync(OpponentGame, {{this, [screen](Ptr<Texture2D> picture) {
                                        if (RaceResultScreenController* s = screen.get())
                                          s->SetAvatars(nullptr, picture);
                                      }}});
  }
}

void TwoCarRace::ShowOldResultScreen(wire::EventType type, bool carBoosters, bool checkRecord) {
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  RaceResultScreenController* screen = TakeOldResultScreen();
  if (!screen) return;
  // A run counts as finished only if details exist and are not marked as not finished, so a stall
  // that left no details shows as unfinished.
  bool finished = RaceDetails && !RaceDetails->Dnf();
  screen->Init(this, PlayerStatistics.get(), OpponentStatistics.get(), type, rewardsScreen_.get(),
               carBoosters, finished, checkRecord, newRaceResultScreen.get());
  ui->Open(screen);
}

void TwoCarRace::ShowNewResultScreen(bool carBoosters, bool checkRecord, bool hasContinueButton) {
  UIManager* ui = uiManager.get();
  if (!ui || !ui->IsInitialized()) return;
  RaceResultScreen* screen = TakeNewResultScreen();
  if (!screen) return;
  bool finished = RaceDetails && !RaceDetails->Dnf();
  screen->Init(this, PlayerStatistics.get(), OpponentStatistics.get(), RaceEventType, carBoosters,
               finished, checkRecord, hasContinueButton, maintenance.get());
  ui->Open(screen);
}

void TwoCarRace::ShowResultScreenWithDelay() {
  StartRoutine(ResultScreenDelayRoutine());
}

Routine TwoCarRace::ResultScreenDelayRoutine() {
  RacingCar* car = RaceCar.get();
  float delay = GetResultScreenDelay();
  // The delay applies to a photo finish with the car still rolling. A car at rest, as after a
  // stall, goes to the result without it.
  if (car && car->Speed() > 0.0001f && delay > 0) co_await Seconds{delay};
  if (!IsRaceInterrupted) ShowResultsScreen();
}

void TwoCarRace::ShowPrizes(Callback<> onShown) {
  FullPlayerStatistics* stats = PlayerStatistics.get();
  std::vector<RaceRewardEntry> rewards;
  if (stats) rewards = stats->GetAllRewards();
  // Must be read before the list is moved into the call below, after which its contents can no
  // longer be relied on.
  const bool popups = !rewards.empty();
  SuperBoxController::PrepareRaceRewardsToShow(
      std::move(rewards), {{this, [this, popups, onShown] { OpenPrizeBoxThen(popups, onShown); }}});
}

// Opens the first closed prize box, if wanted, and then fires onShown. With openBox false or no
// box manager, the box step is skipped and onShown fires directly.
void TwoCarRace::OpenPrizeBoxThen(bool popupsShown, Callback<> onShown, bool openBox) {
  PrizeBoxManager* boxes = openBox && DependencyInjector::Has<PrizeBoxManager>()
                               ? DependencyInjector::Resolve<PrizeBoxManager>().get()
                               : nullptr;
  const bool boxOpens = boxes && boxes->GetFirstBoxToOpen();
  if (popupsShown || boxOpens) {
    // The new callback captures the old one, so the wallet is noted after the prizes were shown
    // and before the caller goes on. When nothing was shown, the callback stays as it was and
    // walletShownByPrizes_ is not touched.
    onShown = {{this, [this, onShown] {
                  if (Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile())
                    walletShownByPrizes_ = std::pair{profile->Funds(), profile->PremiumFunds()};
                  onShown.Fire();
                }}};
  }
  if (!boxes) {
    onShown.Fire();
    return;
  }
  boxes->OpenFirstClosedPrizeBox(false, onShown, nullptr);
}

void TwoCarRace::RestoreTimeScaleAndQuit() {
  // The scale is shared with whatever runs after the race, so it goes back to normal before the
  // race is left.
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(1);
  ProcessAfterRace();
}

void TwoCarRace::ReportEngineStalled() {
  SendRaceFinishEvent(PlayerCarRank(), -1, "engine stalled", GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  StartRoutine(ShowEngineShutdownScreen());
}

bool TwoCarRace::RivalStillDriving() const {
  const FinishCheckerOnTick* checker = FinishChecker.get();
  const ::AiController* ai = AiController.get();
  const RacingCar* car = RaceCarOpponent.get();
  // Anything missing answers false, so a wait built on this ends instead of holding the player
  // back.
  if (IsRaceInterrupted || !PhysicsEnabled || !checker || !ai || !car) return false;
  return !checker->OpponentCarFinished() && !ai->Finished && !ai->EngineBlown;
}

Routine TwoCarRace::WaitForRivalFinish() {
  // Bounded, should the rival crawl or come to rest short of the line for a reason of its own:
  // the player is not kept from the result for longer than this.
  constexpr double kLongestWait = 15.0;
  // The deadline is taken once, before the wait: starting at second 100, it ends by second 115
  // even if the rival is still driving.
  const double until = RaceModeHelpers::RealTimeNow() + kLongestWait;
  co_await WaitUntil{
      [this, until] { return !RivalStillDriving() || RaceModeHelpers::RealTimeNow() >= until; }};
}

// Covers the race before taking it down: the HUD goes, physics stops, the screen fades, and the
// loading screen takes over after half a second. openNext fires from the clearing's continuation,
// so the next screen does not open over a race that is still there.
Routine TwoCarRace::LeaveRaceFor(Callback<UIManager&> openNext) {
  HideHud();
  PhysicsEnabled = false;
  ShowFadeScreen(glm::vec4(0, 0, 0, 0.99f), 0.5f);
  co_await RealSeconds{0.5f};
  if (UIManager* ui = uiManager.get(); ui && ui->IsInitialized()) {
    if (Loading* loading = ui->GetLoading()) loading->ShowDefault();
  }
  ClearRaceScene({{this, [this, openNext = std::move(openNext)]() {
                     UIManager* ui = uiManager.get();
                     if (ui && ui->IsInitialized()) openNext.Fire(*ui);
                   }}});
}

Routine TwoCarRace::ShowEngineShutdownScreen() {
  co_await RealSeconds{ENGINE_STALLED_DELAY};
  co_await WaitForRivalFinish();
  // Tested after both waits, since the player can leave the race during either of them.
  if (IsRaceInterrupted) co_return;
  // A rival that never reached the line has no time to show.
  if (const FinishCheckerOnTick* checker = FinishChecker.get();
      !checker || !checker->OpponentCarFinished()) {
    if (FullStatistics* s = OpponentStatistics.get()) s->CarFinish(0);
  }
  HideHud();
  ShowFadeScreen();
  ShowWinAnimation();
}

void TwoCarRace::ReportEngineBlown() {
  SendRaceFinishEvent(PlayerCarRank(), -1, "explosion", GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  BlowEngine();
  PrematurelyStopCar({{this, [this]() {
                         // Details that already exist mean the run has been recorded, so the
                         // blow-up neither replaces them nor starts another end.
                         if (RaceDetails) return;
                         // The time is the number of ticks since the start times the fixed step:
                         // 500 ticks of 0.02 seconds, for example, would make 10 seconds.
                         RaceDetails = FillRaceDetails(
                             vehicle::kFixedStep * static_cast<float>(tick_ - RaceStartTick),
                             OpponentRunDistance());
                         RaceDetails->SetDnf(true);
                         StartRoutine(EndBlownRaceRoutine());
                       }}});
}

Routine TwoCarRace::EndBlownRaceRoutine() {
  // The request waits for the rival, so that its time is measured where possible before the answer
  // brings up the result.
  co_await WaitForRivalFinish();
  SendEndRace();
}

void TwoCarRace::PrematurelyQuitRace() {
  if (DragPlayerController* c = PlayerController.get()) c->PlayerFinished = true;
  HideHud();
  // Without a crash cost, or after an interruption, there is nothing for the player to confirm, so
  // the race is left directly. Otherwise the popup comes first.
  if (CrashCost < 1 || IsRaceInterrupted) {
    ProcessAfterRace();
  } else {
    ShowRaceInterruptedPopup();
  }
}

void TwoCarRace::ClearRaceScene(Callback<> continuation) {
  // The opponent's car is destroyed here because the base knows nothing of it. The reference is
  // cleared before the base runs, so no later step can reach the destroyed car.
  if (auto* car = dynamic_cast<CarRace*>(RaceCarOpponent.get())) car->DestroyCar();
  RaceCarOpponent = nullptr;
  // Screens made hidden for this race live under the persistent UI root: one that was never
  // opened is not on the screen stack and is destroyed outright, so races leave none behind.
  DisposeRaceScreen(winScreen_.get());
  winScreen_ = nullptr;
  DisposeRaceScreen(rewardsScreen_.get());
  rewardsScreen_ = nullptr;
  DragRace::ClearRaceScene(std::move(continuation));
}

void TwoCarRace::InitReactionPlayerController(bool launchEnabled) {
  if (DragHud* h = hud.get()) {
    // The launch control and the lights are switched together; a race that launches by itself
    // turns both off.
    h->SetLaunchEnabled(launchEnabled);
    h->SetSemaphoreEnabled(launchEnabled);
  }
}

void TwoCarRace::ReactionPlayerStart() {
  DragPlayerController* c = PlayerController.get();
  if (!c) return;
  if (tick_ == PreCountdownTick) c->ActivateSemaphore();
  AnimateSemaphore();
  // A press before the start tick is a jump start. The car moves off, the controller is
  // disqualified, and PrematurelyQuitRace follows as the callback of the stop.
  if (tick_ < RaceStartTick && c->LaunchPressed) {
    if (RacingCar* car = RaceCar.get()) car->StartAcceleration();
    c->Disqualify();
    c->UpdateReactionTimer(GetTimeFromTick(RaceStartTick));
    PrematurelyStopCar({{this, &TwoCarRace::PrematurelyQuitRace}});
    SendRaceFinishEvent(PlayerCarRank(), -1, "disqualification", 0);
    SendRaceCompletedGameStatsEvent();
  }
}

void TwoCarRace::AnimateSemaphore() {
  DragHud* h = hud.get();
  if (!h) return;
  for (int i = 0; i < RaceRules::NUMBER_OF_SEMAPHORE_LIGHTS; ++i) {
    // With a start at tick 300 and a spacing of 50, i = 2 lights at tick 200 with one third, i = 1
    // at 250 with two thirds, and i = 0 at the start with the full value.
    if (tick_ == RaceStartTick - i * SemaphoreLightLengthInTicks) {
      h->ActivateSemaphoreLight(static_cast<float>(3 - i) / 3.0f);
    }
  }
}

void TwoCarRace::ReactionLaunch(bool autoLaunch) {
  DragPlayerController* c = PlayerController.get();
  if (!c) return;
  FullPlayerStatistics* stats = PlayerStatistics.get();
  // An automatic launch happens exactly on the start tick with a reaction time of 0. It needs no
  // press, so it is handled before the part that waits for one.
  if (tick_ == RaceStartTick && autoLaunch) {
    if (stats) stats->ReactionTime = 0;
    PlayerStart();
  }
  if (tick_ < RaceStartTick || c->IsEnded()) return;
  // Until the player presses, the reaction timer keeps running from the start tick. The first
  // press fixes the reaction time and launches the car, and RaceStarted keeps a press from
  // launching a run already under way.
  if (!c->LaunchPressed && !autoLaunch) {
    c->UpdateReactionTimer(GetTimeFromTick(RaceStartTick));
  } else if (c->LaunchPressed && !c->RaceStarted) {
    float reaction = GetTimeFromTick(RaceStartTick);
    if (stats) stats->ReactionTime = reaction;
    c->UpdateReactionTimer(reaction);
    PlayerStart();
  }
}

void TwoCarRace::PlayerStart() {
  DragRace::StartRace();
  // The statistics begin at the actual launch, which in a reaction race can come later than
  // RaceStartTick.
  StartPlayerStatistics();
  if (Ptr<wire::PlayerCarRecords> records = GetRecords()) {
    if (FullPlayerStatistics* s = PlayerStatistics.get())
      s->OldRecord = ThriftExtensions::FromFixedFloat(records->BestTime());
  }
}

void TwoCarRace::ReactionOpponentStartLogic() {
  if (!OpponentGame || !OpponentGame->RaceDetails()) return;
  int start = OpponentGame->RaceDetails()->StartTick();
  // The recorded opponent leaves on its own start tick and not at the green light, so this
  // replaces the base's test against RaceStartTick.
  if (tick_ != start) return;
  DragRaceEnvironment* e = Env();
  if (FullStatistics* s = OpponentStatistics.get()) {
    s->CarStart(StartToFinishDistance(e ? e->StartXOpponent() : 0.0f));
    // The reaction is the gap between the light and the recorded launch. A launch at tick 312 with
    // the light at 300 is 12 steps, or 0.24 seconds if a step were 0.02.
    s->ReactionTime = vehicle::kFixedStep * static_cast<float>(start - RaceStartTick);
  }
  if (RacingCar* car = RaceCarOpponent.get()) car->StartAcceleration();
}
