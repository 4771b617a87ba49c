#pragma once

// The drag race of a real-time match. Against a live player the two clients agree on one start
// moment over the peer link, exchange one packet a tick and show each other's car as a ghost
// driven by those packets; each reports its own run and the server decides. Against a bot (the
// match carries the opponent's recorded run) it is a two-car race against that run and nothing
// goes over the link.
//
// The start: each client sends its packet 1 once its cars exist and packet 2 once the player may
// drive. The client that becomes ready second sets a start three seconds ahead on the network
// clock; the other starts its countdown at that moment. A lost or silent opponent is given up and
// the player races alone; the end request then says the connection was lost.
//
// Packets from the peer are untrusted: one that a real car cannot send, one that comes late or
// again, is dropped whole and changes nothing. When no result can be had, an alert says so and
// the player goes back to the lobby.
//
// Lifetime: the root component of a race scene loaded by the real-time game manager. Main thread
// only; the peer link is read in the fixed step.

#include <optional>
#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "net/race_data.h"
#include "race/modes/two_car_race.h"
#include "ui/sprites/smile_type.h"
#include "wire/EmojiPackType.h"

class CarRealTimeOpponent;
class DragRealtimeGameManager;
class EmojiPacksSettings;
class GameEventManager;
class NetworkConnector;
class SmileController;
class TimeManager;
namespace wire {
class RealtimeRace;
class SimpleRealtimeRaceEndResponse;
class SimpleRealtimeRaceStartResponse;
class SimpleRealtimeResult;
}  // namespace wire

class RaceRealTime : public TwoCarRace {
  REFLECTED;

 public:
  enum class RealtimeRaceState {
    Empty = 0,
    Initialized = 1,
    ReadyForRace = 2,
    Precountdown = 3,
    Countdown = 4,
    Started = 5,
    Finished = 6
  };

  static constexpr float START_DELAY = 3.0f;  // s from agreeing on the start to the countdown
  static constexpr float WAIT_OPPONENT_TIME = 30.0f;  // s the opponent has to become ready
  static constexpr double TICKS_TO_SECONDS = 1e-07;   // s per network-clock tick
  static constexpr const char* PathToEmojiPacksSettings = "Emojis";
  // The alert shown when no result could be had for the race.
  static constexpr const char* kNoResultText = "labelRealtimeNoResult";

  Inject<TimeManager> timeManager{this};
  Inject<NetworkConnector> networkConnector{this};
  Inject<DragRealtimeGameManager> realtimeManager{this};
  Inject<::GameEventManager> gameEventManager{this};

  realtime::RaceData inRaceData;   // the opponent's latest packet
  realtime::RaceData outRaceData;  // the player's own packet
  Ptr<EmojiPacksSettings> emojiPacksSettings;
  Ref<SmileController> playerSmile, enemySmile;
  RealtimeRaceState raceState = RealtimeRaceState::Empty;
  bool playerCarReady = false, opponentCarReady = false;
  bool playerActive = false, opponentActive = false;
  bool opponentCrashed = false, opponentDisconnected = false;
  bool hasRaceEndResponse = false;
  bool smileShowed = false;
  // Every emoji the opponent shows while not all cars have finished: its pack and kind.
  Event<std::optional<wire::EmojiPackType>, SmileType> OnOpponentSmileUsed;

  bool BotRace() const;
  // The opponent's car when it is a ghost driven by packets, else null.
  CarRealTimeOpponent* RaceCarRealTimeOpponent() const;
  // -1 in a bot race, else the opponent's player id.
  int64_t OpponentId() const;
  bool SkipUpdate() const;
  // The network clock now, in 100 ns ticks since the start of year 1.
  int64_t NetworkTicks() const;
  // Packets dropped because they could not be read, or came late or again.
  int DroppedPackets() const { return droppedPackets_; }

  // Base overrides, in slot order.
  void Awake() override;
  void SceneInitialized() override;
  void OnApplicationPause(bool paused) override;
  void ProcessAfterRace() override;
  void PrematurelyQuitRace() override;
  wire::Distance GetDistance() const override;
  void FixedUpdate() override;
  void UpdateAccelarationAndTractionControl() override;
  void InitRace() override;
  void ReportEngineStalled() override;
  void ReportEngineBlown() override;
  void ReportFinish(RacingCar* car, float time) override;
  void OnCountdownStarted() override;
  void CreateCarsAsync(Callback<> onComplete) override;
  std::string GetOpponentName() const override;
  void OpponentStartLogic() override;
  void StartUserInteraction() override;
  void InitCountdown() override;
  void InitAiController() override;
  void ShowWinAnimation() override;
  void OpenResultView() override;
  void WaitAndReportRaceEnd(float time) override;
  void SendEndRace() override;
  float RecordedRivalTimeForOfflineEnd() const;
  void OnDestroy() override;

  // The steps of a tick, public for the tests that drive them.
  void StartCheck();
  void ReceivePackets();
  void OnLostConnection();
  // The statistics of both racers from the server's result.
  void ApplyResult(const wire::SimpleRealtimeResult& result);

 private:
  const Ptr<wire::RealtimeRace>& Match() const;
  void OnStartSuccess(Ptr<wire::SimpleRealtimeRaceStartResponse> response);
  void OnStartFailure();
  void OnCarsCreated();
  void AttachSmiles();
  void CheckConnection();
  void OnConnectedChange(bool connected);
  void StopLink();
  [[nodiscard]] Routine WaitOpponent();
  void StartCountdown(float delay);
  [[nodiscard]] Routine CountdownAfter(float delay);
  void FillPlayerPacket();
  void SendPlayerPacket(bool reliable);
  void ApplyOpponentPacket();
  void ShowOpponentEmoji(std::optional<wire::EmojiPackType> pack, SmileType type);
  void MoveGhost();
  void OnPlayerSmile(std::optional<wire::EmojiPackType> pack, SmileType type,
                     const std::vector<std::string>& frames);
  void ShowPlayerEngineCrashed();
  void OnEndAnswer(Ptr<wire::SimpleRealtimeRaceEndResponse> response);
  [[nodiscard]] Routine SendEngineStalledRoutine();
  void OnStallAnswer(Ptr<wire::SimpleRealtimeRaceEndResponse> response);
  void OnEndFailure(Failure failure);
  // The alert for a race that has no result, then the lobby.
  [[nodiscard]] Routine LeaveWithoutResult(bool raceTimeout);
  bool AllCarsFinished() const;

  std::vector<uint8_t> outBytes_, inBytes_;
  std::optional<std::pair<std::optional<wire::EmojiPackType>, SmileType>> shownOpponentEmoji_;
  float playerFinishTime_ = 0;
  int droppedPackets_ = 0;
  bool hasOpponentPacket_ = false;
  bool engineFailed_ = false;
  bool endReportStarted_ = false;
  bool leaving_ = false;
};
