/*
 * Runs a two-car race against a live opponent over the peer link, or against a recorded rival when
 * BotRace() is true. Packets serve as handshake and as motion: Version 1 says the cars are built,
 * Version 2 that the player may drive, and later ones carry the drive. In a live race each fixed
 * step fills and sends outRaceData once started, merges what arrived into inRaceData, then moves
 * the ghost. raceState orders all this from Empty to Finished. A finish or a failed engine leads
 * to a server request, whose answer fills both statistics before a result is shown.
 */
#include "realtime/race_real_time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_realtime_opponent.h"
#include "car_scene/racing_car.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/time/time_manager.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "firstrun/informing_screen.h"
#include "net/client_server_exception.h"
#include "net/opponent_game_wrapper.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/session.h"
#include "race/drag_race_environment.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/emojis/smile_controller.h"
#include "race/emojis/smiles_ai_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_mode_helpers.h"
#include "race/results/race_statistics.h"
#include "race/rules/distance_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/emoji_settings.h"
#include "social/emojis/in_race_emojis.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarDetails.h"
#include "wire/EventType.h"
#include "wire/GearType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeResult.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"

REFLECT(RaceRealTime, TwoCarRace, FIELD(playerCarReady), FIELD(opponentCarReady),
        FIELD(playerActive), FIELD(opponentActive), FIELD(opponentCrashed),
        FIELD(opponentDisconnected), FIELD(hasRaceEndResponse), FIELD(smileShowed));

using RaceModeHelpers::ActiveProfile;
using realtime::RaceData;
using State = RaceRealTime::RealtimeRaceState;

namespace {

// 100 ns ticks from the start of year 1 to the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// A NaN would pass through std::clamp unchanged, so it is caught first. Infinity becomes 0 too,
// not the bound.
float Clamp(float value, float bound) {
  return std::isfinite(value) ? std::clamp(value, -bound, bound) : 0.0f;
}

// Fractions travel as whole thousandths: 0.25 becomes 250 before the cap at kMaxScaled.
uint16_t Scaled(float value) {
  return static_cast<uint16_t>(
      std::clamp(RaceData::Low16(value * 1000), uint16_t{0}, RaceData::kMaxScaled));
}

// The names are looked up by the state's number, so their order must follow RealtimeRaceState. A
// new state needs its name at the same place.
const char* StateName(State state) {
  static constexpr const char* kNames[] = {
      "Empty", "Initialized", "ReadyForRace", "Precountdown", "Countdown", "Started", "Finished"};
  const auto index = static_cast<size_t>(state);
  return index < std::size(kNames) ? kNames[index] : "Unknown";
}

// The nose-up angle of a car facing down the track, in the sense the ghost car turns by.
float PitchDegrees(const glm::vec3& forward) {
  // Rounding can push a unit vector's y just past 1, where asin gives NaN; the clamp prevents
  // that. A forward.y of 0.5 gives -30 degrees.
  return -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
}

CarBase* AsCarBase(RacingCar* car) {
  return car ? dynamic_cast<CarBase*>(&car->Owner()) : nullptr;
}

std::vector<std::string> FreeFrames(const EmojiPacksSettings* packs, SmileType type) {
  return packs ? packs->FreeEmojiSet()->GetEmojiFrames(type) : std::vector<std::string>{};
}

}  // namespace

// ---- derived values ----

const Ptr<wire::RealtimeRace>& RaceRealTime::Match() const {
  // Lets the method return a reference even when there is no match; callers test it for null.
  static const Ptr<wire::RealtimeRace> none;
  const DragRealtimeGameManager* manager = realtimeManager.get();
  return manager && manager->SearchResponse ? manager->SearchResponse->Race() : none;
}

bool RaceRealTime::BotRace() const {
  const DragRealtimeGameManager* manager = realtimeManager.get();
  return manager && manager->BotRace;
}

CarRealTimeOpponent* RaceRealTime::RaceCarRealTimeOpponent() const {
  // Null as well when the car's owner is of another type, so callers must test the result even if
  // RaceCarOpponent is set.
  RacingCar* car = RaceCarOpponent.get();
  return car ? dynamic_cast<CarRealTimeOpponent*>(&car->Owner()) : nullptr;
}

int64_t RaceRealTime::OpponentId() const {
  if (BotRace()) return -1;
  const FullStatistics* opponent = OpponentStatistics.get();
  return opponent ? opponent->PlayerId : -1;
}

// Gates the networked part of the fixed step. A bot race stops here, so its opponent is never
// moved by packets.
bool RaceRealTime::SkipUpdate() const {
  return IsDestroyed() || !IsActiveAndEnabled() || BotRace() || IsRaceInterrupted ||
         !RaceCarRealTimeOpponent() || !FinishChecker.get();
}

int64_t RaceRealTime::NetworkTicks() const {
  const TimeManager* time = timeManager.get();
  const int64_t ms = time ? time->TimeMs() : 0;
  // A millisecond is 10,000 ticks of 100 ns. StartTime is written in this scale by one client and
  // compared with the other's own reading, so both sides must count the same way.
  return kUnixEpochTicks + ms * 10000;
}

bool RaceRealTime::AllCarsFinished() const {
  const FinishCheckerOnTick* checker = FinishChecker.get();
  return checker && checker->AllCarsFinished();
}

// The match decides the distance for both players; the base class is asked only when the match
// gives none.
wire::Distance RaceRealTime::GetDistance() const {
  const Ptr<wire::RealtimeRace>& match = Match();
  return match && match->HasDistance() ? match->Distance() : TwoCarRace::GetDistance();
}

std::string RaceRealTime::GetOpponentName() const {
  const Ptr<wire::RealtimeRace>& match = Match();
  return match && match->Opponent() ? OpponentNames::GetOpponentName(*match->Opponent())
                                    : std::string();
}

// ---- creation and start ----

void RaceRealTime::Awake() {
  TwoCarRace::Awake();
  raceState = State::Empty;
  emojiPacksSettings = EmojiPacksSettings::Load();
  // Version 0 means nothing has been packed yet. FillPlayerPacket counts up before it fills, so
  // the first packet goes out as 1, which the handshake relies on.
  inRaceData.Version = 0;
  outRaceData.Version = 0;
  outBytes_.reserve(RaceData::kBytes);
  inBytes_.reserve(RaceData::kBytes);
}

void RaceRealTime::SceneInitialized() {
  RaceEventType = wire::EventType::REALTIME_BET;
  // Loading does not wait for the answer. Success only brings the two costs, while a failure
  // interrupts the race whenever it comes.
  realtimeManager->SendStartRequest({{this, &RaceRealTime::OnStartSuccess}},
                                    {{this, &RaceRealTime::OnStartFailure}});
  TwoCarRace::SceneInitialized();
}

void RaceRealTime::OnStartSuccess(Ptr<wire::SimpleRealtimeRaceStartResponse> response) {
  if (!response) return;
  if (response->HasMaintenanceCost()) maintenanceCost = response->MaintenanceCost();
  if (response->HasRepairCost()) CrashCost = response->RepairCost();
}

void RaceRealTime::OnStartFailure() {
  StopLink();
  ShowRaceInterruptedPopup();
}

void RaceRealTime::InitRace() {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  TwoCarRace::InitRace();
  const Ptr<wire::RealtimeRace>& match = Match();
  if (!match || !match->Opponent()) {
    // Nothing was matched: there is no one to race.
    Log::Warning("RaceRealTime: no match to race");
    LoadLobby();
    return;
  }
  if (PlayerCar && match->PlayerCarDetails()) {
    // Set before CreateCarsAsync, which builds the player's car from PlayerCar.
    PlayerCar->Thrift()->SetDetails(match->PlayerCarDetails());
  }
  OpponentGame = match->Opponent();
  OpponentCar = RaceModeHelpers::OpponentPlayerCar(OpponentGame->OpponentCar());
  CreateCarsAsync({{this, &RaceRealTime::OnCarsCreated}});
}

void RaceRealTime::CreateCarsAsync(Callback<> onComplete) {
  if (BotRace()) {
    TwoCarRace::CreateCarsAsync(std::move(onComplete));
    return;
  }
  Ptr<CarFactory> factory = DependencyInjector::Resolve<CarFactory>();
  SetSimulator(&factory->Simulator());
  // The player's car first, then the opponent's ghost.
  factory->Car()
      ->WithSurface(Surface)
      ->WithGearboxTuning(PlayerCarGearboxTuning)
      ->For(PlayerCar)
      ->CreateAsync<CarDragRace>({{this, [this, factory, onComplete](CarDragRace* player) {
                                     // The second build starts inside the first one's callback,
                                     // and the captured pointer keeps the factory alive until
                                     // then. A failed build leaves its car unset and the chain
                                     // still completes; OnCarsCreated checks for both cars.
                                     if (player) RaceCar = player;
                                     factory->Car()
                                         ->WithSurface(Surface)
                                         ->For(OpponentCar)
                                         ->SetOpponent(true)
                                         ->CreateAsync<CarRealTimeOpponent>(
                                             {{this, [this, onComplete](CarRealTimeOpponent* car) {
                                                 if (car) RaceCarOpponent = car;
                                                 InitCars();
                                                 onComplete.Fire();
                                               }}});
                                   }}});
}

void RaceRealTime::OnCarsCreated() {
  if (!RaceCar || !RaceCarOpponent) {
    Log::Warning("RaceRealTime: the cars could not be built");
    StopLink();
    LoadLobby();
    return;
  }
  CreateFinishPoint(GetDistance());
  if (FullStatistics* s = OpponentStatistics.get()) {
    s->InitOpponent(RaceCarOpponent.get(), OpponentGameWrapper(OpponentGame));
    s->PlayerName = GetOpponentName();
    s->PlayerCar = OpponentCar;
  }
  LoadOpponentAvatarForRaceResult();
  InitGraphics(RaceCar.get(), Surface);
  AttachSmiles();
  // Must be set before CheckConnection. If the link is already down, OnLostConnection marks the
  // opponent as ready only from Initialized on, and without that the start would go on waiting for
  // them. The emojis are attached earlier for the same reason: the notice of a lost opponent uses
  // them.
  raceState = State::Initialized;
  CheckConnection();
  StartCutScene();
  if (!BotRace()) {
    FillPlayerPacket();  // packet 1: the cars are up
    SendPlayerPacket(true);
    StartRoutine(WaitOpponent());
  }
  RTBFunnelAnalytics::SendRaceLoaded();
}

void RaceRealTime::AttachSmiles() {
  SmileController* player = nullptr;
  SmileController* enemy = nullptr;
  // The emojis' canvas stays with the race.
  AbstractRealtimeGameManager::LoadSmiles(player, enemy, GameObject());
  playerSmile = player;
  enemySmile = enemy;
  if (player) {
    if (CarBase* car = AsCarBase(RaceCar.get())) player->AttachTo(car->Geometry.get());
  }
  if (enemy) {
    if (CarBase* car = AsCarBase(RaceCarOpponent.get())) enemy->AttachTo(car->Geometry.get());
  }
}

// A link that went down while the cars were loading has already fired its event, so subscribing
// alone would miss the loss. It is handled at once instead.
void RaceRealTime::CheckConnection() {
  NetworkConnector* link = networkConnector.get();
  if (link && link->Connected()) {
    link->OnConnectedChange += {this, &RaceRealTime::OnConnectedChange};
  } else if (!BotRace()) {
    OnLostConnection();
  }
}

void RaceRealTime::OnConnectedChange(bool connected) {
  if (!connected) OnLostConnection();
}

// The handler goes first, so that nothing raised while stopping counts as a lost opponent. A
// caller that wants that outcome calls OnLostConnection itself, as WaitOpponent does.
void RaceRealTime::StopLink() {
  if (NetworkConnector* link = networkConnector.get()) {
    link->OnConnectedChange.RemoveOwner(this);
    link->Stop();
  }
}

Routine RaceRealTime::WaitOpponent() {
  co_await Seconds{WAIT_OPPONENT_TIME};
  // OnLostConnection sets this flag too, so a loss that was already handled is not handled again
  // here.
  if (opponentActive) co_return;
  Log::Info("RaceRealTime: the opponent did not become ready in time");
  StopLink();
  OnLostConnection();
}

void RaceRealTime::StartUserInteraction() {
  if (IsRaceInterrupted) return;
  TwoCarRace::StartUserInteraction();
  if (DragHud* h = hud.get()) {
    h->OnSmile += {this, &RaceRealTime::OnPlayerSmile};
    // An opponent already gone (left during the bets, or the link down when the race came up)
    // keeps the notice that they left: waiting for them would tell the player otherwise.
    if (!BotRace() && !opponentDisconnected) h->SetWaitingForOpponent(true);
  }
}

void RaceRealTime::OnPlayerSmile(std::optional<wire::EmojiPackType> pack, SmileType type,
                                 const std::vector<std::string>& frames) {
  if (SmileController* smile = playerSmile.get()) smile->SetEmoji(pack, type, frames);
  // Goes to the server with the end request. The opponent sees the emoji through CurrentSmile in
  // the next packet.
  smileShowed = true;
}

// A bot has nobody to agree a start with, so its countdown follows almost at once. In a live race
// this call may come before the other conditions hold; FixedUpdate then repeats StartCheck until
// they do.
void RaceRealTime::InitCountdown() {
  if (BotRace()) {
    StartCountdown(0.1f);
    RTBFunnelAnalytics::SendRaceStarted();
    return;
  }
  playerActive = true;
  StartCheck();
}

// Agrees on one start moment. Whoever is ready first sends packet 2 and waits in ReadyForRace. The
// other, already knowing the first is active, puts now plus START_DELAY into its own packet 2 and
// begins its countdown. With a delay of 3 s and 0.2 s in transit, the first client gets the packet
// with 2.8 s left and waits just that long.
void RaceRealTime::StartCheck() {
  if (raceState == State::Initialized && playerCarReady && playerActive) {
    FillPlayerPacket();  // packet 2: the player may drive
    if (opponentActive) {
      // Ready second: this client picks the start moment for both.
      outRaceData.StartTime = NetworkTicks() + static_cast<int64_t>(START_DELAY / TICKS_TO_SECONDS);
      StartCountdown(START_DELAY);
    } else {
      raceState = State::ReadyForRace;
    }
    // Sent after StartTime is written, so the packet that announces readiness also carries the
    // agreed moment.
    SendPlayerPacket(true);
  } else if (raceState == State::ReadyForRace && opponentCarReady && opponentActive) {
    double delay = static_cast<double>(inRaceData.StartTime - NetworkTicks()) * TICKS_TO_SECONDS;
    // A StartTime of 0 gives a negative delay, as when both players became ready before hearing
    // from each other. That case, and clocks too far apart, fall back to about the full delay.
    if (!(delay > 0 && delay < START_DELAY)) delay = START_DELAY - Time::fixedDeltaTime();
    StartCountdown(static_cast<float>(delay));
  }
}

void RaceRealTime::StartCountdown(float delay) {
  // Leaves both states that StartCheck tests, so its repeated calls from FixedUpdate cannot start
  // a second countdown.
  raceState = State::Precountdown;
  StartRoutine(CountdownAfter(delay));
}

Routine RaceRealTime::CountdownAfter(float delay) {
  co_await Seconds{delay};
  raceState = State::Countdown;
  if (NetworkConnector* link = networkConnector.get()) link->SetIngameTimeout();
  if (DragHud* h = hud.get()) h->SetWaitingForOpponent(false);
  TwoCarRace::Countdown();
}

void RaceRealTime::OnCountdownStarted() {
  SendRaceStartEvent(PlayerCarRank(), OpponentId());
}

// A live opponent starts through its packets, so the base class's start logic is only for the bot.
void RaceRealTime::OpponentStartLogic() {
  if (BotRace()) TwoCarRace::OpponentStartLogic();
}

void RaceRealTime::InitAiController() {
  if (!BotRace()) return;
  TwoCarRace::InitAiController();
  SmileController* enemy = enemySmile.get();
  if (!enemy) return;
  Ptr<SmilesAiController> ai = enemy->GameObject()->AddComponent<SmilesAiController>();
  ai->Init(RaceCar.get(), playerSmile.get(), RaceCarOpponent.get(), enemy);
  // Feeds the bot's emojis into the same event that ApplyOpponentPacket fires for a live opponent,
  // so listeners need not know which kind of race it is.
  enemy->OnOpponentSmileUsed +=
      {this, [this](std::optional<wire::EmojiPackType> pack, SmileType type) {
         if (type != SmileType::None && !AllCarsFinished()) OnOpponentSmileUsed.Fire(pack, type);
       }};
}

void RaceRealTime::UpdateAccelarationAndTractionControl() {
  DragRace::UpdateAccelarationAndTractionControl();
  if (!BotRace()) return;
  if (RacingCar* car = RaceCarOpponent.get()) car->UpdateAccelarationAndTractionControl(tick_);
}

// ---- the fixed step ----

void RaceRealTime::FixedUpdate() {
  // The order of the steps below matters. The player's packet is filled before MoveGhost, which
  // uses its Version and may borrow its motion. Packets are read before StartCheck, so readiness
  // that has just arrived acts in the same step.
  TwoCarRace::FixedUpdate();
  if (SkipUpdate()) return;
  // True in a single step, and the state test keeps the strip from being subscribed again.
  if (tick_ == RaceStartTick && raceState < State::Started) {
    raceState = State::Started;
    // The HUD's emoji strip may come up after the player has the controls: it takes the
    // opponent's emojis from the start, the first moment it may show them.
    if (DragHud* h = hud.get()) {
      if (InRaceEmojis* strip = h->InGameEmojis()) {
        strip->SetRaceStarted(true);
        OnOpponentSmileUsed += {strip, &InRaceEmojis::OnOpponentSmileUsed};
      }
    }
  }
  // One packet per step, so Version also counts race steps: after handshake packets 1 and 2, the
  // first step normally goes out as 3.
  if (raceState >= State::Started) {
    FillPlayerPacket();
    SendPlayerPacket(false);
  }
  ReceivePackets();
  if (raceState < State::Started) StartCheck();
  MoveGhost();
}

void RaceRealTime::FillPlayerPacket() {
  RacingCar* car = RaceCar.get();
  CarBase* base = AsCarBase(car);
  ++outRaceData.Version;
  // Without a physics body the motion fields keep their last values, but the packet still gets a
  // new Version and the current emoji.
  if (car && base && base->PhysicsCarComponent.get()) {
    vehicle::Vehicle& physics = car->Physics();
    SceneObject* body = base->GameObject();
    // Our own numbers stay within what a peer accepts, so no packet of ours is refused.
    outRaceData.Velocity = Clamp(car->BodyVelocityX(), RaceData::kMaxVelocity);
    outRaceData.PositionX = Clamp(physics.Position().x, RaceData::kMaxPositionX);
    outRaceData.PositionY = Clamp(body ? body->Position().y : 0, RaceData::kMaxPositionY);
    outRaceData.RotationX = body ? PitchDegrees(body->Forward()) : 0.0f;
    // One wheel stands for its axle: index 1 for the front, 3 for the rear.
    outRaceData.FrontW = RaceData::Low16(physics.Wheel(1).angularVelocity);
    outRaceData.RearW = RaceData::Low16(physics.Wheel(3).angularVelocity);
    outRaceData.FrontSkidVolume = Scaled(physics.Wheel(1).skidVolume);
    outRaceData.RearSkidVolume = Scaled(physics.Wheel(3).skidVolume);
    outRaceData.RPM = std::min<uint16_t>(RaceData::Low16(physics.EngineRpm()), RaceData::kMaxRpm);
    outRaceData.Gear = static_cast<uint8_t>(std::clamp(physics.Gear(), 0, int{RaceData::kMaxGear}));
    outRaceData.Speed = Clamp(physics.SpeedKmh(), RaceData::kMaxSpeed);
    outRaceData.Load = Scaled(physics.Load());
    const bool frontDriven = car->IsForwardGearType();
    // Smoke is judged on the driven axle.
    outRaceData.Smoke = physics.Wheel(frontDriven ? 1 : 3).skidVolume > RaceData::kSmokeSkidVolume;
    outRaceData.Acceleration =
        Clamp(physics.LongitudinalAcceleration(), RaceData::kMaxAcceleration);
  }
  const SmileController* smile = playerSmile.get();
  // A failed engine overrides any chosen emoji, because the receiving client learns of the failure
  // from this field alone.
  outRaceData.SmileType = static_cast<uint8_t>(engineFailed_ ? SmileType::EngineCrashed
                                               : smile       ? smile->CurrentSmile()
                                                             : SmileType::None);
  outRaceData.EmojiPack.reset();
  if (Ptr<::Profile> profile = ActiveProfile(); profile && profile->CrossSessionData) {
    // A negative number means no pack, and the reset above leaves the field empty.
    if (int32_t pack = profile->CrossSessionData->CurrentEmojiPack(); pack >= 0)
      outRaceData.EmojiPack = static_cast<wire::EmojiPackType>(pack);
  }
  // Packing packets 1 and 2 is itself what marks this side as ready, so an extra call before the
  // handshake is over would use up one of those numbers and break it.
  if (outRaceData.Version == 1) playerCarReady = true;
  if (outRaceData.Version == 2) playerActive = true;
}

// The handshake and the notice of a failed engine are sent reliably. The ticks are not, since the
// next one replaces a tick that is lost.
void RaceRealTime::SendPlayerPacket(bool reliable) {
  NetworkConnector* link = networkConnector.get();
  if (!link) return;
  outBytes_.clear();
  outRaceData.ToBytes(outBytes_);
  link->Send(outBytes_,
             reliable ? platform::SendOptions::ReliableOrdered : platform::SendOptions::Sequenced);
}

void RaceRealTime::ReceivePackets() {
  NetworkConnector* link = networkConnector.get();
  if (!link) return;
  while (link->TryDequeue(inBytes_)) {
    // Parsed into a copy, so a packet refused halfway leaves inRaceData as it was.
    RaceData packet = inRaceData;
    // Not a packet a real car sends: the race goes on as if it never came.
    if (!packet.FromBytes(inBytes_)) {
      ++droppedPackets_;
      continue;
    }
    // One older than (or the same as) the last one used moves nothing. The start messages come
    // on their own reliable channel and may be overtaken by ticks on a poor link: what they say
    // of the opponent's readiness still counts.
    if (hasOpponentPacket_ && RaceData::VersionsAhead(packet.Version, inRaceData.Version) <= 0) {
      ++droppedPackets_;
      if (packet.Version == 1) opponentCarReady = true;
      // If tick 3 was used before packet 2 arrives, the ghost stays at tick 3, and only the
      // readiness and a start time not yet known are taken from packet 2.
      if (packet.Version == 2) {
        opponentActive = true;
        if (inRaceData.StartTime == 0) inRaceData.StartTime = packet.StartTime;
      }
      continue;
    }
    // The first valid packet is accepted whatever its Version, as there is nothing yet to compare
    // it with.
    hasOpponentPacket_ = true;
    inRaceData = packet;
    ApplyOpponentPacket();
  }
}

void RaceRealTime::ApplyOpponentPacket() {
  const auto type = static_cast<SmileType>(inRaceData.SmileType);
  ShowOpponentEmoji(inRaceData.EmojiPack, type);
  if (type != SmileType::None && !AllCarsFinished()) {
    OnOpponentSmileUsed.Fire(inRaceData.EmojiPack, type);
  }
  opponentCrashed = type == SmileType::EngineCrashed;
  // The HUD is no longer updated once it reports a crash, while opponentCrashed follows each
  // packet that is used.
  if (DragHud* h = hud.get(); h && !h->OpponentCrashed()) h->SetOpponentCrashed(opponentCrashed);
  if (CarRealTimeOpponent* ghost = RaceCarRealTimeOpponent()) ghost->ApplyRaceData(inRaceData);
  // Readiness is read from these two numbers and not from later ticks, which is why packets 1 and
  // 2 must be sent reliably.
  if (inRaceData.Version == 2) opponentActive = true;
  if (inRaceData.Version == 1) opponentCarReady = true;
}

void RaceRealTime::ShowOpponentEmoji(std::optional<wire::EmojiPackType> pack, SmileType type) {
  SmileController* smile = enemySmile.get();
  if (!smile) return;
  // Every packet carries the emoji shown now; only a change is shown, so an animated emoji
  // plays on instead of starting over each tick.
  const auto shown = std::make_pair(pack, type);
  if (shownOpponentEmoji_ == shown) return;
  // Remembered before the lookup, so an emoji that cannot be shown is not looked up again for each
  // packet that repeats it.
  shownOpponentEmoji_ = shown;
  if (type == SmileType::None) {
    smile->SetEmoji(pack, type, {});
    return;
  }
  // A pack this game does not know shows nothing; a kind the set lacks shows nothing either.
  std::vector<std::string> frames;
  try {
    if (emojiPacksSettings) frames = emojiPacksSettings->GetEmojiSet(pack)->GetEmojiFrames(type);
  } catch (const std::invalid_argument&) {
    frames.clear();
  }
  if (frames.empty()) {
    smile->SetEmoji(std::nullopt, SmileType::None, {});
    return;
  }
  smile->SetEmoji(pack, type, frames);
}

void RaceRealTime::MoveGhost() {
  if (raceState < State::Started || opponentDisconnected || opponentCrashed) return;
  CarRealTimeOpponent* ghost = RaceCarRealTimeOpponent();
  if (!ghost) return;
  // Until the opponent's packets report motion the ghost keeps pace with the player's car.
  if (std::fabs(inRaceData.Velocity) < std::numeric_limits<float>::min()) {
    // The limit tested is the smallest normal positive float, so in practice only a velocity of
    // zero gets here.
    ghost->ApplyRaceData(outRaceData);
  }
  // Moved by the player's own step count. Both clients number their packets in the same way, so
  // this Version can be set against the opponent's.
  ghost->MoveCar(outRaceData.Version);
}

// ---- a lost opponent ----

void RaceRealTime::OnLostConnection() {
  Log::Info("RaceState: " + std::string(StateName(raceState)));
  // Set first, as much depends on it: MoveGhost stops, ReportFinish no longer waits for the
  // opponent, and the end request passes it to the server.
  opponentDisconnected = true;
  if (!AllCarsFinished()) {
    // A crashed opponent keeps the crash emoji when the link then drops.
    if (!opponentCrashed) {
      inRaceData.SmileType = static_cast<uint8_t>(SmileType::Disconnect);
      if (SmileController* smile = enemySmile.get()) {
        // This bypasses ShowOpponentEmoji, so its memory of the last emoji is updated by hand;
        // otherwise its test for a change would compare with an emoji no longer shown.
        shownOpponentEmoji_ = std::make_pair(std::nullopt, SmileType::Disconnect);
        smile->SetEmoji(std::nullopt, SmileType::Disconnect,
                        FreeFrames(emojiPacksSettings.get(), SmileType::Disconnect));
      }
      if (DragHud* h = hud.get()) h->OpponentDisconnected();
    }
    if (CarRealTimeOpponent* ghost = RaceCarRealTimeOpponent()) ghost->ApplyRaceData(inRaceData);
  }
  // Before the start these flags stand in for packets that will not come. From Initialized,
  // StartCheck counts the full START_DELAY; from ReadyForRace, with no StartTime received, it
  // takes the fallback. After the player's finish the race was waiting for the opponent's run, so
  // the end is reported now.
  if (raceState >= State::Initialized && raceState <= State::Started) {
    // The start goes on without the opponent.
    opponentCarReady = true;
    opponentActive = true;
  } else if (raceState == State::Finished) {
    WaitAndReportRaceEnd(playerFinishTime_);
  }
}

void RaceRealTime::OnApplicationPause(bool paused) {
  // Applies up to and including the drive. Once the player has finished, the link stays up.
  if (raceState <= State::Started) StopLink();
  TwoCarRace::OnApplicationPause(paused);
}

// ---- engine problems and the finish ----

void RaceRealTime::ShowPlayerEngineCrashed() {
  // Set before FillPlayerPacket, which reads it to put EngineCrashed into the packet.
  engineFailed_ = true;
  if (SmileController* smile = playerSmile.get()) {
    smile->SetEmoji(std::nullopt, SmileType::EngineCrashed,
                    FreeFrames(emojiPacksSettings.get(), SmileType::EngineCrashed));
  }
  if (!BotRace()) {
    // So that the opponent's client stops moving its ghost of this car.
    FillPlayerPacket();
    SendPlayerPacket(true);
  }
}

// A stall has its own server request and ends on the engine shutdown screen, whereas a blown
// engine goes through the ordinary end report as a run not finished.
void RaceRealTime::ReportEngineStalled() {
  SendRaceFinishEvent(PlayerCarRank(), OpponentId(), "engine stalled",
                      GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  PrematurelyStopCar({{this, [this] {
                         ShowPlayerEngineCrashed();
                         StartRoutine(SendEngineStalledRoutine());
                       }}});
}

Routine RaceRealTime::SendEngineStalledRoutine() {
  // The recorded rival of a bot match drives on to the line, so that the answer has its time.
  if (BotRace()) {
    co_await WaitForRivalFinish();
    // Read after the wait, when the rival's run is over, and before the request that uses it.
    realtimeManager->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  }
  realtimeManager->SendEngineStalled({{this, &RaceRealTime::OnStallAnswer}},
                                     {{this, [this] { OnEndFailure(nullptr); }}});
}

void RaceRealTime::OnStallAnswer(Ptr<wire::SimpleRealtimeRaceEndResponse> response) {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  // An answer without a result still leads to the shutdown screen; the statistics then keep what
  // the race measured.
  if (response && response->Result()) ApplyResult(*response->Result());
  if (FullPlayerStatistics* s = PlayerStatistics.get()) s->EngineStalled = true;
  StartRoutine(ShowEngineShutdownScreen());
}

void RaceRealTime::ReportEngineBlown() {
  SendRaceFinishEvent(PlayerCarRank(), OpponentId(), "explosion", GetTimeFromTick(RaceStartTick));
  SendRaceCompletedGameStatsEvent();
  BlowEngine();
  PrematurelyStopCar({{this, [this] {
                         ShowPlayerEngineCrashed();
                         // Steps since the start times the step length give the race time, without
                         // reading a clock.
                         const float time =
                             vehicle::kFixedStep * static_cast<float>(tick_ - RaceStartTick);
                         // A run already recorded by ReportFinish keeps its details and is not
                         // marked as unfinished.
                         if (!RaceDetails) {
                           RaceDetails = FillRaceDetails(time, GetDistance());
                           RaceDetails->SetDnf(true);
                         }
                         playerFinishTime_ = time;
                         WaitAndReportRaceEnd(time);
                       }}});
}

// Called for either car. The player's correct finish records the time and details; whether the end
// is also reported now depends on whether there is still an opponent to wait for.
void RaceRealTime::ReportFinish(RacingCar* car, float time) {
  TwoCarRace::ReportFinish(car, time);
  RTBFunnelAnalytics::SendRaceFinished();
  DragPlayerController* controller = PlayerController.get();
  if (car && car == RaceCar.get() && IsPlayerFinishedCorrectly(car)) {
    raceState = State::Finished;
    playerFinishTime_ = time;
    RaceDetails = FillRaceDetails(time, GetDistance());
    // A live opponent still on its run is waited for; a crashed or gone one is not, nor the
    // recorded rival of a bot match, whose engine may have given out before the line.
    if (opponentCrashed || opponentDisconnected || BotRace()) {
      WaitAndReportRaceEnd(time);
      return;
    }
  }
  (void)controller;
  // Uses the stored player's time because this call may be the opponent's. If the player finishes
  // in 12.4 s and the rival in 13.1 s, the second call reports 12.4.
  if (AllCarsFinished() && raceState == State::Finished) WaitAndReportRaceEnd(playerFinishTime_);
}

// The finish, a blown engine and a lost link can each lead here in the same race.
void RaceRealTime::WaitAndReportRaceEnd(float time) {
  // A second report while the first request repeats, or after a result, sends nothing.
  if (endReportStarted_ || hasRaceEndResponse) return;
  endReportStarted_ = true;
  TwoCarRace::WaitAndReportRaceEnd(time);
}

void RaceRealTime::SendEndRace() {
  if (Ptr<::Profile> profile = ActiveProfile()) {
    // Taken before the request, so that OnEndAnswer can compare them with the profile in the
    // answer.
    fundsBefore_ = profile->Funds();
    premiumFundsBefore_ = profile->PremiumFunds();
  }
  if (hasRaceEndResponse) return;
  realtimeManager->OfflineModTimeForTests =
      BotRace() ? RecordedRivalTimeForOfflineEnd() : OpponentTimeForOfflineEnd();
  realtimeManager->SendRaceEndRequest(RaceDetails, opponentDisconnected,
                                      {{this, &RaceRealTime::OnEndAnswer}},
                                      {{this, &RaceRealTime::OnEndFailure}}, smileShowed);
}

// The bot match's end is asked for at the player's finish, often while the recorded rival still
// drives: the local answer then takes the time the rival would reach the line at its present
// speed. A rival whose engine gave out, or that stands, never gets there.
float RaceRealTime::RecordedRivalTimeForOfflineEnd() const {
  // The largest float stands for a rival that never arrives, so the player's time is always the
  // shorter one.
  constexpr float kNever = std::numeric_limits<float>::max();
  const FinishCheckerOnTick* checker = FinishChecker.get();
  // A rival already over the line has a real time, so no estimate is needed.
  if (!checker || checker->OpponentCarFinished()) return OpponentTimeForOfflineEnd();
  const ::AiController* ai = AiController.get();
  const RacingCar* car = RaceCarOpponent.get();
  const DragRaceEnvironment* env = Env();
  if (!car || !env || (ai && ai->EngineBlown)) return kNever;
  const float speed = car->BodyVelocityX();
  // Written as a negation so that a NaN speed counts as standing too. It also keeps the division
  // below away from zero.
  if (!(speed > 1.0f)) return kNever;
  // Measured from the car's front. The floor of 0 covers a front already past the line before the
  // checker has noted the finish.
  const float left = std::max(0.0f, checker->distance - (car->FrontX() - env->StartX()));
  // Time so far plus time still needed: 10 s into the race, with 50 left at a speed of 50, the
  // rival is given 11 s.
  return vehicle::kFixedStep * static_cast<float>(tick_ - RaceStartTick) + left / speed;
}

// ---- the result ----

void RaceRealTime::OnEndAnswer(Ptr<wire::SimpleRealtimeRaceEndResponse> response) {
  if (!response) return;
  // Comes before the tests below, so the earnings are counted even if the player has already left
  // the race screen.
  TrackRaceEarnings(response->Profile(), fundsBefore_, premiumFundsBefore_);
  if (IsDestroyed() || !IsActiveAndEnabled() || hasRaceEndResponse || !response->Result()) return;
  hasRaceEndResponse = true;
  const wire::SimpleRealtimeResult& result = *response->Result();
  // Must come before the results screen and the finish event below, which reads Winner from the
  // statistics.
  ApplyResult(result);
  Ptr<GameEventModel> league;
  if (result.HasLeagueCompleted() && result.LeagueCompleted()) {
    if (::GameEventManager* events = gameEventManager.get())
      if (const Ptr<GameEventsList>& list = events->EventsList())
        league = list->GetGameEventData(RaceEventType, true);
  }
  if (league) {
    // The results wait until the completed league's data is ready. Without such a league they open
    // at once.
    gameEventManager->PrepareGameEvent(league, {{this, [this] { ShowResultsScreen(); }}});
  } else {
    ShowResultsScreen();
  }
  const FullPlayerStatistics* stats = PlayerStatistics.get();
  const float raceTime = result.RaceDetails() ? result.RaceDetails()->RaceTime() / 1000.0f : 0;
  SendRaceFinishEvent(PlayerCarRank(), OpponentId(), stats && stats->Winner ? "win" : "lose",
                      raceTime);
  SendRaceCompletedGameStatsEvent();
}

// Serves both the ordinary end answer and the stall answer. Times on the wire are in milliseconds
// and are kept here in seconds, so 12345 becomes 12.345.
void RaceRealTime::ApplyResult(const wire::SimpleRealtimeResult& result) {
  if (FullPlayerStatistics* p = PlayerStatistics.get()) {
    p->Draw = result.Draw();
    p->Winner = result.Win();
    p->Awards = result.Awards();
    const Ptr<wire::RaceDetails>& run = result.RaceDetails();
    p->DNF = run && run->Dnf();
    // A run that is missing or not finished shows 0, which is not a real time; DNF tells the two
    // apart from a finish only when a run is present.
    p->Time = !run || run->Dnf() ? 0.0f : run->RaceTime() / 1000.0f;
    p->Rating = result.PlayerRatingNow();
    p->PreviousRating = result.PlayerRatingBefore();
    p->RtmBetEntryFee = result.BetNewEntryFee();
    p->RTMLeagueRatingBefore = result.LeagueScoreBefore();
    p->RTMLeagueRatingAfter = result.LeagueScoreNow();
    // Both scores must be present, since a league change needs a before and an after.
    p->HasActiveRTMLeague = result.HasLeagueScoreBefore() && result.HasLeagueScoreNow();
    p->HasCompletedRTMLeague = result.HasLeagueCompleted() && result.LeagueCompleted();
  }
  FullStatistics* o = OpponentStatistics.get();
  if (!o) return;
  o->Rating = result.OpponentRatingNow();
  o->PreviousRating = result.OpponentRatingBefore();
  const Ptr<wire::RaceDetails>& run = result.OpponentRaceDetails();
  // No run for the opponent counts as not finished. The return skips the split times, which would
  // need the run.
  if (!run) {
    o->Time = 0;
    o->DNF = true;
    return;
  }
  // A figure the answer leaves out (a recorded rival's run carries only its time) keeps what
  // the race measured of that run.
  if (run->HasTime60Mph()) o->Time60 = run->Time60Mph() / 1000.0f;
  if (run->HasTime100Mph()) o->Time100 = run->Time100Mph() / 1000.0f;
  if (run->HasTopSpeedKmh()) {
    const float topSpeed = run->TopSpeedKmh() / 1000.0f;
    // Sent in thousandths of a km/h: 160934 is 160.934 km/h, or about 100 mph.
    o->TopSpeed = Options::IsMetric() ? topSpeed : topSpeed / 1.609344f;
  }
  o->Time = run->RaceTime() / 1000.0f;
  o->DNF = run->Dnf();
  // The answer's time is the rival's official one, on which the outcome was judged: a replay
  // that crosses the line after it keeps it on the card.
  if (!o->DNF) opponentRecordedTime_ = o->Time;
  if (Ptr<List<wire::Distance>> parts = DistanceUtils::GetSubDistancesByDistance(GetDistance())) {
    const bool given[] = {run->HasTimeStat1(), run->HasTimeStat2(), run->HasTimeStat3()};
    const int32_t times[] = {run->TimeStat1(), run->TimeStat2(), run->TimeStat3()};
    for (int i = 0; i < 3 && i < parts->Count(); ++i) {
      // The first split time belongs to the first sub-distance, and so on. A shorter list ends the
      // loop early, and a split the answer lacks keeps the measured one.
      if (given[i]) o->SetDistanceTime((*parts)[i], times[i] / 1000.0f);
    }
  }
}

void RaceRealTime::OnEndFailure(Failure failure) {
  Log::Warning("RequestFailure");
  if (!IsDestroyed() && IsActiveAndEnabled()) StopLink();
  const bool raceTimeout = IsServerError(failure, wire::ResponseError::RACE_TIMEOUT);
  // Failures can arrive more than once; leaving_ lets the first one alone start the way out, so no
  // second alert is opened.
  if (!IsDestroyed() && !leaving_) {
    leaving_ = true;
    StartRoutine(LeaveWithoutResult(raceTimeout));
  }
}

Routine RaceRealTime::LeaveWithoutResult(bool raceTimeout) {
  UIManager* ui = uiManager.get();
  Alert* alert = ui && ui->IsInitialized() ? ui->GetAlert() : nullptr;
  // With no alert to show there is nothing to wait for, so the lobby loads directly.
  if (!alert) {
    LoadLobby();
    co_return;
  }
  if (!raceTimeout) {
    // The client's own error handling may be showing its alert: the lobby follows that one.
    co_await NextFrame{};
    if (alert->Shown()) {
      // Joins the alert already on screen instead of opening a second one over it.
      alert->OnClosed += {this, [this] { LoadLobby(); }};
      co_return;
    }
  }
  HideHud();
  alert->Error(raceTimeout ? ClientServerException::ErrorName(wire::ResponseError::RACE_TIMEOUT)
                           : std::string(kNoResultText),
               "buttonLabelOk");
  alert->OnClosed += {this, [this] { LoadLobby(); }};
}

void RaceRealTime::ShowWinAnimation() {
  if (DragHud* h = hud.get()) h->DisableEmojis();
  TwoCarRace::ShowWinAnimation();
}

void RaceRealTime::OpenResultView() {
  HideHud();
  realtimeManager->Stop();
  // Also drops the race's handler, so an opponent who leaves while the results are shown is no
  // longer treated as lost.
  StopLink();
  ShowPrizes({{this, [this] { ShowResultScreen(RaceEventType, false, true); }}});
}

void RaceRealTime::ProcessAfterRace() {
  Ptr<::Profile> profile = ActiveProfile();
  Session* session = profile ? profile->Session.get() : nullptr;
  UIManager* ui = uiManager.get();
  if (session && session->NeedToShowInfoAfterRTBRace && ui && ui->IsInitialized()) {
    // Cleared before the screen opens. If Open returns nothing, the race goes on below and the
    // flag stays cleared.
    session->NeedToShowInfoAfterRTBRace = false;
    if (auto* info = ui->Open<InformingScreen>()) {
      // The header is shown as given; the message is looked up by the popup.
      info->Init(Localize("TutorialRTBHeader_2"), "TutorialRTBBody_2",
                 {{this, [this] { TwoCarRace::ProcessAfterRace(); }}});
      return;
    }
  }
  TwoCarRace::ProcessAfterRace();
}

void RaceRealTime::PrematurelyQuitRace() {
  // Leaving without a result settles the bet as a player who leaves: the stake is lost.
  if (!hasRaceEndResponse) realtimeManager->LeftRace();
  TwoCarRace::PrematurelyQuitRace();
}

void RaceRealTime::OnDestroy() {
  // The link can outlive the race, so its event must not keep a handler into a destroyed object.
  // The link itself is not stopped here.
  if (NetworkConnector* link = networkConnector.get()) link->OnConnectedChange.RemoveOwner(this);
  TwoCarRace::OnDestroy();
}
