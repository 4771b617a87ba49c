/*
 * Plays a finished real-time race again by driving both cars from recorded ticks instead of input
 * and a peer link. The match, the ticks and the server's result are read from the real-time drift
 * manager whenever they are needed, so that record must stay in place while the replay runs. A
 * debug record, if named, is put into the manager before the base set-up; InitRace then leaves
 * with a popup if there is still nothing to watch. The HUD's back button and the normal finish
 * both go through EndRace, which applies the saved result before the result screen opens.
 */
#include "drift/race/drift_replay_race.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftTickData.h"

#include "car_scene/audio/car_sound.h"
#include "car_scene/car_drift_race.h"
#include "core/log.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_replay.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/resources.h"
#include "race/results/race_statistics.h"
#include "render/graphics_controller.h"
#include "wire/Car.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/codec.h"

REFLECT(DriftReplayRace, DriftTwoCarRace, FIELD(debugReplayRace));

namespace {

// A missing player or list gives an empty vector. Only the pointers are copied, so the ticks
// themselves are shared with the saved record and must not be changed here.
std::vector<Ptr<wire::DriftTickData>> TicksOf(const Ptr<wire::DriftReplayPlayerData>& player) {
  std::vector<Ptr<wire::DriftTickData>> out;
  if (player && player->TicksData())
    for (const Ptr<wire::DriftTickData>& t : *player->TicksData()) out.push_back(t);
  return out;
}

}  // namespace

DriftReplayRace::DriftReplayRace() = default;
DriftReplayRace::~DriftReplayRace() = default;

// Asked of the manager on every call and not cached, so a debug replay loaded in SceneInitialized
// is seen by all the getters below.
Ptr<wire::DriftRealtimeRace> DriftReplayRace::RaceRecord() const {
  Ptr<wire::DriftReplayRaceData> replay =
      realtimeManager ? realtimeManager->DriftReplayRaceData() : nullptr;
  return replay ? replay->DriftRealtimeRace() : nullptr;
}

std::vector<Ptr<wire::DriftTickData>> DriftReplayRace::PlayerTicks() const {
  Ptr<wire::DriftReplayRaceData> replay =
      realtimeManager ? realtimeManager->DriftReplayRaceData() : nullptr;
  return TicksOf(replay ? replay->PlayerTicks() : nullptr);
}

std::vector<Ptr<wire::DriftTickData>> DriftReplayRace::OpponentTicks() const {
  Ptr<wire::DriftReplayRaceData> replay =
      realtimeManager ? realtimeManager->DriftReplayRaceData() : nullptr;
  return TicksOf(replay ? replay->OpponentTicks() : nullptr);
}

void DriftReplayRace::SceneInitialized() {
  RaceEventType = wire::EventType::DRIFT_REALTIME;
  // Comes before the base set-up, so whatever that asks of the getters is answered from the debug
  // record.
  LoadDebugReplay();
  DriftTwoCarRace::SceneInitialized();
}

// Does nothing unless a resource is named. A missing or empty resource, or bytes that do not
// decode, is logged and the manager's present replay stays as it was.
void DriftReplayRace::LoadDebugReplay() {
  if (debugReplayRace.empty() || !realtimeManager) return;
  const std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(debugReplayRace);
  if (!bytes || bytes->empty()) {
    Log::Warning("the debug replay " + debugReplayRace + " is missing");
    return;
  }
  // Decoded into a new object and handed over only when complete, so a record that fails halfway
  // is dropped whole.
  auto replay = New<wire::DriftReplayRaceData>();
  try {
    wire::DecodeInto(*replay, *bytes);
  } catch (const std::exception& ex) {
    Log::Warning("the debug replay " + debugReplayRace + " is no replay: " + ex.what());
    return;
  }
  // A car the catalogue lacks is watched as its first car.
  const Ptr<wire::DriftRealtimeRace>& race = replay->DriftRealtimeRace();
  const Ptr<wire::DriftOpponentGame>& game = race ? race->Opponent() : nullptr;
  const Ptr<wire::OpponentCar>& car = game ? game->OpponentCar() : nullptr;
  const Ptr<::Cars>& cars = settings ? settings->Cars() : nullptr;
  if (car && cars && !cars->Item(car->CarId())) {
    const std::vector<Ptr<Cars::Car>> all = cars->All();
    // Changed before the manager gets the record, so the opponent's car is built with an id the
    // catalogue knows. An empty catalogue leaves the recorded id.
    if (!all.empty()) car->SetCarId(all.front()->Id());
  }
  realtimeManager->LoadReplayRaceData(replay);
}

void DriftReplayRace::InitRace() {
  // Checked before the base set-up, since without a record the start points are null and the race
  // time is 0.
  if (!RaceRecord()) {
    Log::Error("there is no drift race to watch; leaving");
    ShowRaceInterruptedPopup();
    return;
  }
  DriftTwoCarRace::InitRace();
  // The base may have stopped short; the HUD and camera need the cars and controllers of a
  // completed set-up.
  if (IsRaceInterrupted || RaceState() != DriftRaceState::Initialized) return;
  InitHudAndCameras();
}

Ptr<wire::DriftRaceCarPoint> DriftReplayRace::GetRaceStartPoint() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  return race ? race->StartPoint() : nullptr;
}

Ptr<wire::DriftRaceCarPoint> DriftReplayRace::GetOpponentRaceStartPoint() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  return race ? race->OpponentStartPoint() : nullptr;
}

int DriftReplayRace::GetRaceTimeInSeconds() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  return race ? race->RaceTime() : 0;
}

std::string DriftReplayRace::GetRaceToken() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  return race ? race->Token() : std::string();
}

Ptr<wire::DriftOpponentGame> DriftReplayRace::GetOpponentGame() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  return race ? race->Opponent() : nullptr;
}

// Uses the bonus points of the recorded race, so the car meets the same ones again. Where the live
// race would return none, this one falls back to the base's points.
std::vector<Ptr<wire::DriftRaceBonusPoint>> DriftReplayRace::CreateBonusPoints() {
  Ptr<wire::DriftRealtimeRace> race = RaceRecord();
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!race || !race->BonusPoints() || !driftManager || !track)
    return DriftTwoCarRace::CreateBonusPoints();
  std::vector<Ptr<wire::DriftRaceBonusPoint>> out;
  if (auto points = driftManager->CreateBonusPoints(*track, race->BonusPoints()))
    for (const Ptr<wire::DriftRaceBonusPoint>& p : *points) out.push_back(p);
  return out;
}

std::unique_ptr<DriftCarController> DriftReplayRace::CreateRaceCarController() {
  CarDriftRace* car = RaceCar();
  if (!car) return nullptr;
  // The controller gets the whole recorded list at once, unlike the live opponent's, which reads a
  // model that grows during the race.
  auto controller = std::make_unique<DriftCarTickController>(*car, PlayerTicks());
  controller->ForceStabilizePhysicsOnCarRollover = true;
  // The tracker scores this car again, as it scored the player's car in the race: it stands
  // where each tick leaves it, like the driven car, not extrapolated by the frame, or the
  // replay's score and points would follow the frame rate.
  if (Rigidbody* body = car->Body.get()) body->SetInterpolation(RigidbodyInterpolation::None);
  return controller;
}

// Set up like the player's controller, except that the body's interpolation is left as it is.
std::unique_ptr<DriftCarController> DriftReplayRace::CreateOpponentRaceCarController() {
  CarDriftRace* car = OpponentRaceCar();
  if (!car) return nullptr;
  auto controller = std::make_unique<DriftCarTickController>(*car, OpponentTicks());
  controller->ForceStabilizePhysicsOnCarRollover = true;
  return controller;
}

void DriftReplayRace::InitHudAndCameras() {
  DriftHud* hud = Hud();
  // The base hands out the general controller type, while the tick lists belong to the tick
  // controller. If a cast fails, the HUD gets null for that car's ticks.
  auto* player = dynamic_cast<DriftCarTickController*>(RaceCarController());
  auto* opponent = dynamic_cast<DriftCarTickController*>(OpponentRaceCarController());
  if (hud) {
    std::string name;
    if (Ptr<wire::DriftOpponentGame> game = GetOpponentGame(); game && game->Opponent())
      name = game->Opponent()->Name();
    // The HUD is given the addresses of the controllers' own tick lists, so the controllers must
    // live as long as it reads them.
    if (HudReplay* replay = hud->InitReplay(RaceTimer(), player ? &player->Ticks() : nullptr,
                                            opponent ? &opponent->Ticks() : nullptr, name,
                                            GetRaceTimeInSeconds())) {
      replay->OnNextCam += {this, &DriftReplayRace::SwitchCamera};
      replay->OnBack += {this, &DriftReplayRace::OnButtonBack};
    }
  }
  // Done outside the HUD block: the camera starts on the player's car even when there is no HUD.
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) c->SetTrackingCar(RaceCar());
}

bool DriftReplayRace::CameraOnOpponent() const {
  DriftRaceEnvironment* e = Env();
  DriftCameraController* c = e ? e->CameraController() : nullptr;
  // The opponent's car is tested first: with no such car and a camera that tracks nothing, the two
  // nulls would compare equal and wrongly give true.
  return c && OpponentRaceCar() && c->TrackingCar() == OpponentRaceCar();
}

// Each press changes to the other car: from the player's to the opponent's, and back on the next.
// If that car is missing, nothing changes.
void DriftReplayRace::SwitchCamera() {
  CarDriftRace* next = CameraOnOpponent() ? RaceCar() : OpponentRaceCar();
  if (!next) return;
  if (DriftRaceEnvironment* e = Env())
    if (DriftCameraController* c = e->CameraController()) {
      c->SetTrackingCar(next);
      // The camera jumps to the new car at once instead of travelling there across the track.
      c->TeleportCameraToCarLocation();
    }
  if (RaceGraphicsController* g = graphicsController.get()) g->ChangeCameraCar(next);
  // Both cars fall silent for 0.2 s, the one left as well as the one now followed.
  for (CarDriftRace* car : {RaceCar(), OpponentRaceCar()})
    if (CarSound* sound = car ? car->Sound.get() : nullptr) sound->MuteSoundForSeconds(0.2f);
}

// Works only while the timer ticks and the race is driving, so a press during the countdown or
// after the end does nothing. Tracking is interrupted before the cars are stopped, and EndRace
// comes last, when nothing moves the score any more.
void DriftReplayRace::OnButtonBack() {
  DriftRaceTimer* timer = RaceTimer();
  if (!timer || !timer->IsTicking() || !IsRaceDriving()) return;
  if (DriftRaceTracker* tracker = RaceTracker()) tracker->InterruptTracking();
  StopRaceCar();
  StopOpponentRaceCar();
  EndRace();
}

void DriftReplayRace::PreFixedRaceTick() {
  DriftTwoCarRace::PreFixedRaceTick();
  if (!IsRaceDriving()) return;
  // Needs no check for a lost opponent as in the live race: the ticks were all there from the
  // start.
  if (DriftCarController* c = OpponentRaceCarController()) c->FixedTick();
}

void DriftReplayRace::EndRace() {
  // The replay's controls go, and with them its pause or speed: the result runs at normal speed.
  if (DriftHud* hud = Hud())
    if (HudReplay* replay = hud->Replay()) replay->GameObject()->SetActive(false);
  DriftTwoCarRace::EndRace();
  // Sits between the base's end and the result screen, so the screen shows the server's result and
  // not the score counted again during the replay. No end request is sent.
  UpdateStatisticsFromSavedData();
  OpenResultScreen(RaceEventType);
}

// Without a saved result the statistics stay as the replay's own run left them.
void DriftReplayRace::UpdateStatisticsFromSavedData() {
  Ptr<wire::DriftRealtimeResult> result =
      realtimeManager ? realtimeManager->DriftRealtimeResult() : nullptr;
  if (result) ApplyRealtimeResult(result);
}

void DriftReplayRace::ProcessAfterRace() {
  if (driftManager)
    driftManager->ProccessDriftOffers({{this, [this] { LoadLobby(); }}});
  else
    LoadLobby();
}

void DriftReplayRace::OnRestartRtm() {
  Ptr<wire::DriftRealtimeResult> result =
      realtimeManager ? realtimeManager->DriftRealtimeResult() : nullptr;
  // The league flag is passed as true only when a result exists, carries the field and has it set;
  // anything else counts as false.
  if (realtimeManager)
    realtimeManager->RestartRtmRace(
        true, result && result->HasLeagueCompleted() && result->LeagueCompleted());
}
