#pragma once
// The server side of a real-time match: status, bets, start, end (repeated until the server has
// a result), the league prize, the loading of the race, and a new search from the result
// screens. The drag and drift managers share the base.
//
// Main thread only. The end request repeats every 0.5 s, 60 times at most, one request of its
// operation in the client's queue at a time; the first answer with a result wins.

#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class AttempsTimerExtended;
class Client;
class GameEvent;
class NetworkConnector;
class SceneObject;
class Settings;
class SmileController;
class UIManager;

class AbstractRealtimeGameManager : public Object {
  REFLECTED;

 public:
  static constexpr float RETRY_WAIT = 0.5f;  // seconds between attempts
  static constexpr int RETRY_ATTEMPTS = 60;

  AbstractRealtimeGameManager();
  ~AbstractRealtimeGameManager() override;

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<NetworkConnector> networkConnector{this};
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // The operation of bet requests (95 drag, 140 drift).
  virtual wire::Operation BetOperation() const = 0;
  virtual void StartRace() = 0;
  // Ends the end request's repetition.
  virtual void Stop();
  // Sends a bet of `type` for the match `token`, holding the input lock; failures go to the
  // client's error handling.
  virtual void SendBetRequest(wire::RealtimeBetRequestType type, const std::string& token,
                              Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess);
  // A new search from a finished race's screens.
  void RestartRtmRace(bool isDrift, bool hasCompletedLeague);

  // An instance of the "RealTimeSmiles" template, whose "PlayerSmile" and "EnemySmile" emoji
  // controllers it hands out (null when the template lacks one); the caller destroys the
  // instance once it has attached them. None when the template is missing.
  static Ptr<SceneObject> LoadSmiles(SmileController*& playerSmile, SmileController*& opponentSmile,
                                     SceneObject* parent = nullptr);

  bool RepetitionRunning() const;
  bool RaceEndResponseWasProcessed() const { return raceEndResponseWasProcessed_; }

 protected:
  void ConnectionAttemptsEnd(Callback<> callback);
  // Logs, stops, then calls back; counts the failure as handled.
  bool FailureCallback(Callback<> callback, const Failure& failure);
  void StartRepetition(Callback<> onAttempt, Callback<> onAttemptsEnded);

  Ptr<AttempsTimerExtended> timer_;
  bool raceEndResponseWasProcessed_ = false;

 private:
  [[nodiscard]] Routine Restart(bool isDrift, bool hasCompletedLeague);
};

class DragRealtimeGameManager : public AbstractRealtimeGameManager {
  REFLECTED;

 public:
  wire::Operation BetOperation() const override;
  // The match found by the search; a bot match when its opponent carries a recorded run.
  void GotOpponent(const Ptr<wire::SimpleRealtimeSearchOpponentResponse>& response);
  void StartRace() override;

  void SendRealtimeStatusRequest(Callback<Ptr<wire::SimpleRealtimeStatusResponse>> onSuccess,
                                 Callback<> onFailure);
  virtual void SendStartRequest(Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess,
                                Callback<> onFailure);
  void SendEngineStalled(Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                         Callback<> onFailure);
  virtual void SendRaceEndRequest(Ptr<wire::RaceDetails> raceDetails, bool connectionLost,
                                  Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                                  Callback<Failure> onFailure, bool emojiShown);
  virtual void SendTakeLeaguePrizesRequest(
      const std::string& leagueId,
      Callback<Ptr<wire::RealtimeLeagueIWantMyPrizeResponse>> onSuccess);

  bool BotRace = false;
  Ptr<wire::SimpleRealtimeSearchOpponentResponse> SearchResponse;

 protected:
  // The id of the current car's real-time bet event; none without one.
  std::optional<int32_t> EventId() const;
  std::string Token() const;

 private:
  void OnEndAnswer(const Ptr<wire::SimpleRealtimeRaceEndResponse>& response,
                   const Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>>& onSuccess);
  Ptr<wire::SimpleRealtimeRaceEndRequest> endRequest_;
};
