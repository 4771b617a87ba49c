/*
 * Runs a solo race in a car supplied by the rumble, sends its outcome and shows the standing.
 * Set-up goes from InitRace through asynchronous car creation to the countdown, which waits for
 * the loading screen to hide. A finish or a stop short of the line leads to an end request, then
 * to a status request whose answer fills a result screen made hidden beforehand. carFinished_
 * admits one outcome and endSent_ one end request; a missing manager or screen leads to the lobby.
 */
#include "race/modes/rumble_race.h"

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble_event_manager.h"
#include "net/client_server_exception.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_mode_helpers.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "wire/OpponentCar.h"
#include "wire/RaceDetails.h"
#include "wire/ResponseError.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleStatusResponse.h"

REFLECT(RumbleRace, SingleCarRace);

namespace {
// The seconds of real time between a stop short of the line and the not-finished run.
constexpr float kNotFinishedDelay = 3.0f;
}  // namespace

Ptr<::RumbleInfo> RumbleRace::Info() const {
  RumbleEventManager* rumbles = rumbleManager.get();
  return rumbles ? rumbles->CurrentRumbleInfo() : nullptr;
}

void RumbleRace::SceneInitialized() {
  // The race's analytics name the rumble rather than the default mode.
  RaceEventType = wire::EventType::RUMBLE;
  SingleCarRace::SceneInitialized();
}

// Until a rumble is known the base distance answers, so callers need no check of their own.
wire::Distance RumbleRace::GetDistance() const {
  Ptr<::RumbleInfo> info = Info();
  return info ? info->Distance : SingleCarRace::GetDistance();
}

void RumbleRace::InitRace() {
  DragRace::InitRace();
  Ptr<::RumbleInfo> info = Info();
  if (!info || !info->Car) {
    Log::Warning("there is no rumble to race");
    LoadLobby();
    return;
  }
  PlayerCar = RaceModeHelpers::OpponentPlayerCar(info->Car);
  CreateFinishPoint(info->Distance);
  // The surface has to be set before the factory builds the car on it; InitControllerAndCountdown
  // later gives the controller the same value.
  Surface = info->Surface;
  if (!PlayerCar) {
    LoadLobby();
    return;
  }
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  SetSimulator(&factory->Simulator());
  factory->Car()->WithSurface(Surface)->For(PlayerCar)->CreateAsync<CarDragRace>(
      {{this, [this](CarDragRace* car) { OnCarCreated(car); }}});
}

void RumbleRace::OnCarCreated(RacingCar* car) {
  // Without a car nothing is revealed and no countdown starts.
  if (!car) return;
  RaceCar = car;
  if (DragRaceEnvironment* e = Env()) {
    // The environment gets the car before the camera anchors and light probes are set up, in the
    // same order as TwoCarRace::InitCars.
    e->PlayerCar = car;
    float z = e->startPoint ? e->startPoint->Position().z : 0.0f;
    car->SetStartPosition(e->StartX(), z);
    e->InitCameraControllerAnchors();
    e->ApplyLightprobes();
  }
  if (FullPlayerStatistics* s = PlayerStatistics.get()) {
    auto settings = DependencyInjector::Resolve<Settings>();
    s->InitPlayer(car, settings ? settings->Profile().get() : nullptr, PlayerCar);
  }
  car->StartEngine();
  RevealScene();
  StartUserInteraction();
}

void RumbleRace::StartUserInteraction() {
  RacingCar* car = RaceCar.get();
  if (!car) return;
  InitFinish(car, nullptr);
  EnableRaceCameraControllers();
  UIManager* ui = uiManager.get();
  Loading* loading = ui && ui->IsInitialized() ? ui->GetLoading() : nullptr;
  // The countdown must not run behind the loading screen. While that is shown, its hide callback
  // starts the controller; otherwise the controller starts right away.
  if (loading && loading->Shown()) {
    loading->Hide({{this, &RumbleRace::InitControllerAndCountdown}});
  } else {
    InitControllerAndCountdown();
  }
}

void RumbleRace::InitControllerAndCountdown() {
  RacingCar* car = RaceCar.get();
  DragPlayerController* c = PlayerController.get();
  if (!car || !c) return;
  c->InitController(car, StockRevLimiter(PlayerCar.get(), car->Physics().RevLimiter()), nullptr,
                    GetDistance(), Surface);
  // No intro and no wait for the accelerator: the lights come on at once.
  c->PrepareCountdown();
  // Physics goes on last, when the controller already has its car and the countdown is prepared
  // for the first tick.
  PhysicsEnabled = true;
}

void RumbleRace::InstantiateRaceResultScreens() {
  UIManager* ui = uiManager.get();
  // A screen already held is kept, so a repeated call does not leave a second hidden one behind.
  if (resultScreen_ || !ui || !ui->IsInitialized()) return;
  if (auto* screen = ui->InstantiateScreen<RandomRumbleResultScreen>()) {
    screen->GameObject()->SetActive(false);
    resultScreen_ = screen;
  }
}

void RumbleRace::ClearRaceScene(Callback<> continuation) {
  // The hidden screen does not go away with the race scene, so it is disposed of here, before the
  // base clears the rest.
  DisposeRaceScreen(resultScreen_.get());
  resultScreen_ = nullptr;
  SingleCarRace::ClearRaceScene(std::move(continuation));
}

void RumbleRace::PlayerStartLogic() {
  DragRace::PlayerStartLogic();
  // This may run on every tick, because StartPlayerStatistics itself acts only on the race's start
  // tick.
  StartPlayerStatistics();
}

void RumbleRace::PostPhysicsUpdate() {
  SingleCarRace::PostPhysicsUpdate();
  UpdatePlayerStatistics();
}

void RumbleRace::ReportFinish(RacingCar* car, float time) {
  DragRace::ReportFinish(car, time);
  // SendNotFinished sets the same flag, so a car that rolls over the line after it was written off
  // changes nothing.
  if (carFinished_ || !car || car != RaceCar.get()) return;
  carFinished_ = true;
  if (FullPlayerStatistics* s = PlayerStatistics.get()) s->CarFinish(time);
  if (IsPlayerFinishedCorrectly(car)) RaceDetails = FillRaceDetails(time, GetDistance());
  ShowFadeScreen();
  if (Camera* camera = Camera::Main()) camera->nearClipPlane = 0.01f;
  SendEnd();
}

void RumbleRace::SendEnd() {
  if (endSent_) return;
  // The flag is set before the manager is looked up, so the way out to the lobby is also taken
  // only once.
  endSent_ = true;
  RumbleEventManager* rumbles = rumbleManager.get();
  if (!rumbles) {
    LoadLobby();
    return;
  }
  rumbles->SendRaceEndRequest(RaceDetails, {{this, &RumbleRace::OnEndSuccess}},
                              {{this, &RumbleRace::OnEndFailure}});
}

void RumbleRace::OnEndSuccess(const Ptr<wire::RumbleRaceEndResponse>&) {
  // The answer to the end is not read: the standing shown comes from the status request that
  // follows it.
  RequestStatus();
}

void RumbleRace::OnEndFailure(std::exception_ptr failure) {
  if (IsServerError(failure, wire::ResponseError::CLIENT_MISBEHAVE_ERROR)) {
    // The rumble closed before the run arrived: its standing still counts.
    Log::Warning("Rumble Race: RACE TIMEOUT");
    RequestStatus();
    return;
  }
  LoadLobby();
}

void RumbleRace::RequestStatus() {
  // The end answer can arrive after this component is gone, and then no further request may start.
  if (IsDestroyed()) return;
  RumbleEventManager* rumbles = rumbleManager.get();
  if (!rumbles) {
    LoadLobby();
    return;
  }
  rumbles->SendRumbleStatusRequest(
      0, {{this, &RumbleRace::OnStatus}},
      Callback<std::exception_ptr>{{this, [this](std::exception_ptr) { LoadLobby(); }}});
}

void RumbleRace::OnStatus(const Ptr<wire::RumbleStatusResponse>& response) {
  // Stored before the screen is checked, so Status() answers even when the race has to leave for
  // the lobby.
  status_ = response;
  UIManager* ui = uiManager.get();
  RandomRumbleResultScreen* screen = resultScreen_.get();
  if (!screen || !ui || !ui->IsInitialized()) {
    LoadLobby();
    return;
  }
  // The screen is filled while still inactive, so it never appears without its standing.
  screen->Init(response, this);
  screen->GameObject()->SetActive(true);
  ui->Open(screen);
}

// The countdown stops in every case. After a finish nothing more happens, since SendEnd already
// leads on; an interrupted race goes to the lobby without a run, and any other stop is sent as not
// finished after a delay.
void RumbleRace::PrematurelyQuitRace() {
  if (DragHud* h = hud.get()) h->StopCoundown();
  if (carFinished_) return;
  if (IsRaceInterrupted) {
    LoadLobby();
    return;
  }
  StartRoutine(NotFinishedAfterDelay());
}

Routine RumbleRace::NotFinishedAfterDelay() {
  co_await RealSeconds{kNotFinishedDelay};
  SendNotFinished();
}

void RumbleRace::SendNotFinished() {
  // The car may have crossed the line during the delay, and then the finish stands.
  if (carFinished_) return;
  carFinished_ = true;
  HideHud();
  FullPlayerStatistics* s = PlayerStatistics.get();
  auto details = New<wire::RaceDetails>();
  details->SetDnf(true);
  // Without statistics the run is marked as neither blown nor stalled, only as not finished.
  details->SetEngineBlown(s && s->EngineBlown);
  details->SetEngineStall(s && s->EngineStalled);
  RaceDetails = details;
  RumbleEventManager* rumbles = rumbleManager.get();
  if (!rumbles || endSent_) {
    LoadLobby();
    return;
  }
  endSent_ = true;
  rumbles->SendRaceEndRequest(
      details, {{this, &RumbleRace::OnEndSuccess}},
      Callback<std::exception_ptr>{{this, [this](std::exception_ptr) { LoadLobby(); }}});
}
