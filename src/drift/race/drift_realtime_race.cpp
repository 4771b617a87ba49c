/*
 * Runs a live two-car drift race from the matched opponent to the server's result. Set-up copies
 * the match, makes the opponent's tick model, lets the base build the scene, and then makes the
 * sender of the player's own ticks. After the intro three coroutines follow each other: the peers
 * agree on a start time, wait for it, and count down into StartRace. Each fixed tick then drives
 * the opponent's car and runs the sender. EndRace closes the link and asks the server for the
 * result, whose answer feeds the replay, the statistics and the result screen. A lost opponent
 * only sets a flag that these phases check, so the race goes on alone.
 */
#include "drift/race/drift_realtime_race.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftTickData.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"

#include <cstring>

#include "car_scene/car_drift_race.h"
#include "core/log.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/hud/drift_hud.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/emojis/smile_controller.h"
#include "race/results/race_statistics.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeRaceStartResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/thrift_extensions.h"

REFLECT(DriftRealtimeRace, DriftTwoCarRace);

namespace {

// Time ticks from the first day of year 1 to the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// Least significant byte first: 258 becomes 02 01 00 00 00 00 00 00. SyncPeers rebuilds the number
// in the same order, so the two must change together, and both peers must agree on it.
std::vector<uint8_t> Int64Bytes(int64_t value) {
  std::vector<uint8_t> out(8);
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  return out;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// held by the unique_ptr members, and deleting those needs the complete types.
DriftRealtimeRace::DriftRealtimeRace() = default;
DriftRealtimeRace::~DriftRealtimeRace() = default;

void DriftRealtimeRace::SceneInitialized() {
  // Set before the base runs, so its set-up already finds the right event type; the result screen
  // is opened with the same value.
  RaceEventType = wire::EventType::DRIFT_REALTIME;
  DriftTwoCarRace::SceneInitialized();
}

// A millisecond is 10,000 ticks, so 1,000 ms after the Unix epoch gives 621355968010000000.
// Without a time manager the clock stands still at the epoch.
int64_t DriftRealtimeRace::NetworkTicks() const {
  const TimeManager* time = timeManager.get();
  const int64_t ms = time ? time->TimeMs() : 0;
  return kUnixEpochTicks + ms * 10000;
}

// 2 s divided by 100 ns puts the start 20,000,000 ticks after now. Each call reads the clock
// again, so the host must keep the value it sends and not ask twice.
int64_t DriftRealtimeRace::GetRtmRaceStartTime() const {
  return NetworkTicks() + static_cast<int64_t>(START_DELAY / TICKS_TO_SECONDS);
}

// --- the match ---

void DriftRealtimeRace::InitRace() {
  message_.clear();
  Ptr<wire::DriftRealtimeSearchOpponentResponse> search =
      realtimeManager ? realtimeManager->SearchResponse() : nullptr;
  // The race keeps its own copy, so a later search answer in the manager cannot change the token,
  // start points or duration under a running race.
  race_ = search && search->Race() ? wire::Clone(search->Race()) : nullptr;
  opponentDisconnected_ = false;
  if (!race_) {
    Log::Error("the real-time drift race has no match; leaving");
    ShowRaceInterruptedPopup();
    return;
  }
  // Comes after the match is copied, as the model takes the race time from it, and before the base
  // set-up, as CreateOpponentRaceCarController returns null without a model.
  opponentTicks_ = CreateOpponentTickModel();
  DriftTwoCarRace::InitRace();
  // The sender is built on the car, the input collector and the tracker, so all three must exist;
  // the base may also have interrupted the race.
  if (IsRaceInterrupted || !RaceCar() || !RaceTracker() || !InputCollector()) return;
  tickDataSender_ = std::make_unique<DriftRTMTickDataSender>(
      *RaceCar(), *InputCollector(), *RaceTracker(), networkConnector.ptr());
  InitHudDelayed();
}

std::unique_ptr<DriftTicksModel> DriftRealtimeRace::CreateOpponentTickModel() {
  return std::make_unique<DriftRTMTicksModel>(GetRaceTimeInSeconds(), networkConnector.ptr());
}

Ptr<wire::DriftRaceCarPoint> DriftRealtimeRace::GetRaceStartPoint() {
  return race_ ? race_->StartPoint() : nullptr;
}

Ptr<wire::DriftRaceCarPoint> DriftRealtimeRace::GetOpponentRaceStartPoint() {
  return race_ ? race_->OpponentStartPoint() : nullptr;
}

int DriftRealtimeRace::GetRaceTimeInSeconds() {
  return race_ ? race_->RaceTime() : 0;
}

std::string DriftRealtimeRace::GetRaceToken() {
  return race_ ? race_->Token() : std::string();
}

Ptr<wire::DriftOpponentGame> DriftRealtimeRace::GetOpponentGame() {
  return race_ ? race_->Opponent() : nullptr;
}

// Empty when the match, its points, the manager or the track is missing; there is no fallback to
// other points.
std::vector<Ptr<wire::DriftRaceBonusPoint>> DriftRealtimeRace::CreateBonusPoints() {
  std::vector<Ptr<wire::DriftRaceBonusPoint>> out;
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!race_ || !race_->BonusPoints() || !driftManager || !track) return out;
  if (auto points = driftManager->CreateBonusPoints(*track, race_->BonusPoints()))
    for (const Ptr<wire::DriftRaceBonusPoint>& p : *points) out.push_back(p);
  return out;
}

// The controller is built on the model that the link is still filling, so the model has to outlast
// it; ClearRaceScene resets it last for that reason.
std::unique_ptr<DriftCarController> DriftRealtimeRace::CreateOpponentRaceCarController() {
  CarDriftRace* car = OpponentRaceCar();
  if (!car || !opponentTicks_) return nullptr;
  auto controller = std::make_unique<DriftCarTickController>(*car, *opponentTicks_);
  controller->ForceStabilizePhysicsOnCarRollover = true;
  return controller;
}

void DriftRealtimeRace::InitOpponentRaceCar() {
  // The base goes first: the emoji is attached to the opponent car's geometry, which must exist by
  // then.
  DriftTwoCarRace::InitOpponentRaceCar();
  InitOpponentSmiles();
}

void DriftRealtimeRace::InitOpponentSmiles() {
  SmileController* player = nullptr;
  SmileController* opponent = nullptr;
  // The emojis' canvas stays with the race; a drift race shows the opponent's emoji alone.
  AbstractRealtimeGameManager::LoadSmiles(player, opponent, GameObject());
  if (player) Destroy(player->GameObject());
  opponentSmile_ = opponent;
  if (opponent) {
    if (CarDriftRace* car = OpponentRaceCar()) opponent->AttachTo(car->Geometry.get());
  }
}

void DriftRealtimeRace::ClearOpponentRaceCar() {
  DriftTwoCarRace::ClearOpponentRaceCar();
  opponentSmile_ = nullptr;
}

// The HUD gets plain pointers to the sender and the tick model, which this race goes on owning.
// The call therefore has to follow the creation of both. An unknown opponent is shown with an
// empty name.
void DriftRealtimeRace::InitHudDelayed() {
  DriftHud* hud = Hud();
  if (!hud) return;
  const HudSinglePlayerData data{
      RaceCar(), RaceTracker() ? Ptr<DriftRaceTracker>(RaceTracker()) : nullptr, RaceTimer()};
  std::string name;
  if (Ptr<wire::DriftOpponentGame> game = GetOpponentGame(); game && game->Opponent())
    name = game->Opponent()->Name();
  hud->InitRealtime(data, tickDataSender_.get(), opponentTicks_.get(), name,
                    GetRaceTimeInSeconds());
}

// --- the start ---

void DriftRealtimeRace::OnRaceInitialized() {
  DriftTwoCarRace::OnRaceInitialized();
  NetworkConnector* link = networkConnector.get();
  if (link && link->Connected()) {
    link->OnConnectedChange += {this, &DriftRealtimeRace::OnNetworkChanged};
    // Remembers that the handler is registered, so each path that ends the link removes it once.
    subscribed_ = true;
  } else {
    // Never connected: the opponent counts as gone from the start.
    OnNetworkChanged(false);
  }
  // Sent even when the link is already down, since a player racing alone still needs the server's
  // start and result.
  if (realtimeManager)
    realtimeManager->SendStartRequest(GetRaceToken(), {{this, &DriftRealtimeRace::OnStartSuccess}},
                                      {{this, &DriftRealtimeRace::OnStartFailure}});
}

// The countdown does not wait for this answer; it only brings the maintenance cost.
void DriftRealtimeRace::OnStartSuccess(const Ptr<wire::DriftRealtimeRaceStartResponse>& response) {
  if (response) maintenanceCost = response->MaintenanceCost();
}

void DriftRealtimeRace::OnStartFailure() {
  StopLink();
  ShowRaceInterruptedPopup();
}

void DriftRealtimeRace::OnIntroPlayed() {
  if (DriftHud* h = Hud()) h->Show();
  StartRoutine(SyncPeers());
}

// The host sends the agreed start time. The guest sends 0, which only says it is ready, as the
// host never uses the number. Nothing is sent once the opponent counts as gone.
void DriftRealtimeRace::SendSyncStartRtmRace(int64_t startTime) {
  NetworkConnector* link = networkConnector.get();
  if (opponentDisconnected_ || !link) return;
  const std::vector<uint8_t> bytes = Int64Bytes(startTime);
  link->Send(bytes, platform::SendOptions::ReliableOrdered);
}

// Looks once per frame for the first of three things: a message from the peer, a lost opponent, or
// the end of the 30 s wait. Every way out leads to the countdown, so the player is never left
// waiting.
Routine DriftRealtimeRace::SyncPeers() {
  const bool host = race_ && race_->Host();
  Log::InfoFormat("sync peers, is host {0}", host);
  if (!opponentDisconnected_)
    if (DriftHud* h = Hud()) h->ShowWaitingMessage();
  if (!host) SendSyncStartRtmRace(0);
  // Unscaled time, so a changed time scale neither stretches nor shortens the wait.
  const double deadline = Time::unscaledTime() + WAIT_OPPONENT_TIME;
  std::optional<int64_t> startTime;
  for (;;) {
    NetworkConnector* link = networkConnector.get();
    if (link && link->ReceivedCount() > 0) {
      Log::InfoFormat("Recieve sync start race: messagesCount={0}, raceState={1}",
                      link->ReceivedCount(), static_cast<int>(RaceState()));
      int64_t value = 0;
      // With a message of any other size the value stays 0, a time long past, so a guest goes
      // straight to its countdown.
      if (link->TryDequeue(message_) && message_.size() == 8) {
        for (int i = 7; i >= 0; --i) value = (value << 8) | message_[static_cast<size_t>(i)];
      } else {
        Log::Warning("the opponent's start message is not one 64-bit number");
      }
      if (host) {
        // The host picks the time only now that the guest is known to be ready, and uses the very
        // value it sends.
        startTime = GetRtmRaceStartTime();
        SendSyncStartRtmRace(*startTime);
      } else {
        startTime = value;
      }
      break;
    }
    // Tested after the queue, so a message that arrived before the link dropped still counts.
    if (opponentDisconnected_) {
      Log::Info("Disconnected");
      break;
    }
    if (Time::unscaledTime() >= deadline) {
      Log::Info("Waited too long.");
      // StopLink removes the handler, so the loss has to be reported by the direct call that
      // follows.
      StopLink();
      OnNetworkChanged(false);
      break;
    }
    co_await NextFrame{};
  }
  // With no agreed time the player starts alone, two seconds from now.
  co_await PreCountdownRtmRace(startTime ? *startTime : GetRtmRaceStartTime());
}

// Turns the agreed time into a wait on the local reading of the network clock. A start 15,000,000
// ticks ahead waits 1.5 s, one 50,000,000 ahead is cut from 5 s to 2 s, and one already past waits
// not at all.
Routine DriftRealtimeRace::PreCountdownRtmRace(int64_t startTime) {
  const int64_t now = NetworkTicks();
  double delay = static_cast<double>(startTime - now) * TICKS_TO_SECONDS;
  // A start far in the future is no start a peer may set: it waits no longer than the delay.
  if (delay > START_DELAY) delay = START_DELAY;
  Log::InfoFormat("Pre countdown race: clientTime={0}, serverTime={1}, delay={2}, startTime={3}",
                  now, now, delay, startTime);
  if (delay > 0) co_await RealSeconds{static_cast<float>(delay)};
  Log::InfoFormat("Countdown race: clientTime={0}, serverTime={1}", NetworkTicks(), NetworkTicks());
  co_await CountdownThenStart();
}

// Without a HUD a plain wait of the same length takes the place of its countdown, so the race
// starts either way.
Routine DriftRealtimeRace::CountdownThenStart() {
  state_ = DriftRaceState::Countdown;
  if (DriftHud* h = Hud())
    co_await h->Countdown(countdownSeconds);
  else
    co_await Seconds{countdownSeconds};
  StartRace();
}

void DriftRealtimeRace::StartRace() {
  Log::InfoFormat("Start race: clientTime={0}, serverTime={1}", NetworkTicks(), NetworkTicks());
  DriftTwoCarRace::StartRace();
  if (NetworkConnector* link = networkConnector.get()) link->SetIngameTimeout();
}

// --- the ticks ---

void DriftRealtimeRace::PreFixedRaceTick() {
  DriftTwoCarRace::PreFixedRaceTick();
  if (!IsRaceDriving()) return;
  // After a loss the opponent's car is no longer driven, but the sender keeps ticking: its ticks
  // are saved as the player's half of the replay.
  if (!opponentDisconnected_) TickOpponent();
  if (tickDataSender_) tickDataSender_->FixedTick();
}

void DriftRealtimeRace::TickOpponent() {
  if (DriftCarController* c = OpponentRaceCarController()) c->FixedTick();
}

// Reached from the link's event and by direct calls at the start. Only a loss matters, and it is
// final: the flag is cleared nowhere but in InitRace, so a link that comes back does not bring the
// opponent back.
void DriftRealtimeRace::OnNetworkChanged(bool connected) {
  Log::InfoFormat("raceState={0}, connected={1}, opponentDisconnected={2}",
                  static_cast<int>(RaceState()), connected, opponentDisconnected_);
  if (connected) return;
  Log::Info("Opponent Disconnected");
  opponentDisconnected_ = true;
  if (NetworkConnector* link = networkConnector.get(); link && subscribed_) {
    link->OnConnectedChange.RemoveOwner(this);
    subscribed_ = false;
  }
  if (!ShowsOpponentLoss()) return;
  if (DriftHud* h = Hud()) h->OpponentDisconnected();
  const float left = RaceTimer() ? RaceTimer()->SecondsLeft() : 0;
  // No emoji in the last second or once the race is ending; a missing timer counts as 0 s left and
  // gives none either.
  if (!IsRaceEnding() && left > 1)
    if (SmileController* smile = opponentSmile_.get())
      smile->SetSingleSmile(std::nullopt, SmileType::Disconnect);
}

// The handler is removed before the link stops, so the player's own stop is not taken for the loss
// of the opponent. May be called repeatedly.
void DriftRealtimeRace::StopLink() {
  if (NetworkConnector* link = networkConnector.get()) {
    if (subscribed_) link->OnConnectedChange.RemoveOwner(this);
    subscribed_ = false;
    link->Stop();
  }
}

// --- the end ---

void DriftRealtimeRace::EndRace() {
  DriftTwoCarRace::EndRace();
  // Done before the answer arrives, because OnRtmRaceEndSuccess copies these ticks into the
  // replay.
  if (opponentTicks_) opponentTicks_->FillTheGaps();
  StopLink();
  if (realtimeManager)
    realtimeManager->SendRaceEndRequest(GetRaceToken(), CreateRaceDetails(),
                                        {{this, &DriftRealtimeRace::OnRtmRaceEndSuccess}},
                                        {{this, &DriftRealtimeRace::OnRtmRaceEndFailure}});
  // The score of the run as the tracker counted it, before the server's replaces it.
  SendDriftCompletedGameStatsEvent();
}

// No result screen and no replay without the server's answer.
void DriftRealtimeRace::OnRtmRaceEndFailure(std::exception_ptr) {
  Log::Warning("the real-time drift race got no result; back to the lobby");
  LoadLobby();
}

void DriftRealtimeRace::OnRtmRaceEndSuccess(
    const Ptr<wire::DriftRealtimeRaceEndResponse>& response) {
  const Ptr<wire::DriftRealtimeResult> result = response ? response->Result() : nullptr;
  if (realtimeManager && tickDataSender_) {
    // The lists are filled anew because the sender and the model are destroyed with the scene,
    // while the replay data stay with the manager.
    auto player = New<List<Ptr<wire::DriftTickData>>>();
    for (const Ptr<wire::DriftTickData>& t : tickDataSender_->Ticks()) player->Add(t);
    auto opponent = New<List<Ptr<wire::DriftTickData>>>();
    if (opponentTicks_ && !opponentTicks_->IsEmpty())
      for (const Ptr<wire::DriftTickData>& t : opponentTicks_->TicksData)
        if (t) opponent->Add(t);
    realtimeManager->SaveReplayRaceData(race_, player, opponent, result);
  }
  // Must come before the statistics are read below: the finish event reports the winner by the
  // server's result, not by the local run.
  UpdateStatistics(result);
  FullPlayerStatistics* stats = PlayerStatistics();
  Ptr<wire::DriftOpponentGame> game = GetOpponentGame();
  // -1 stands for an unknown opponent. Missing statistics are likewise sent as rank 0 and "lose".
  const int64_t opponentId = game && game->Opponent() ? game->Opponent()->Id() : -1;
  SendRaceFinishEvent(stats && stats->PlayerCar ? stats->PlayerCar->CarRank() : 0, opponentId,
                      stats && stats->Winner ? "win" : "lose",
                      static_cast<float>(GetRaceTimeInSeconds()));
  OpenResultScreen(RaceEventType);
}

void DriftRealtimeRace::UpdateStatistics(const Ptr<wire::DriftRealtimeResult>& result) {
  ApplyRealtimeResult(result);
}

// The lobby loads from the callback, once the offers are dealt with, or at once without a drift
// manager.
void DriftRealtimeRace::ProcessAfterRace() {
  if (driftManager)
    driftManager->ProccessDriftOffers({{this, [this] { LoadLobby(); }}});
  else
    LoadLobby();
}

void DriftRealtimeRace::InterruptRace() {
  StopLink();
  DriftTwoCarRace::InterruptRace();
}

void DriftRealtimeRace::OnApplicationPause(bool paused) {
  // Relies on the order of the enum: Driving and the states before it give up the link, later ones
  // leave it alone.
  if (RaceState() <= DriftRaceState::Driving) StopLink();
  DriftTwoCarRace::OnApplicationPause(paused);
}

void DriftRealtimeRace::ClearRaceScene(Callback<> continuation) {
  message_.clear();
  // The sender goes before the base clears the car, input and tracker it was built on; the
  // opponent's ticks go after it, since the opponent's controller was built on them.
  tickDataSender_.reset();
  race_ = nullptr;
  if (NetworkConnector* link = networkConnector.get(); link && subscribed_)
    link->OnConnectedChange.RemoveOwner(this);
  subscribed_ = false;
  DriftTwoCarRace::ClearRaceScene(std::move(continuation));
  opponentTicks_.reset();
}
