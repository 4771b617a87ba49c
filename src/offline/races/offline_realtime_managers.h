#pragma once
// Offline substitutes of the real-time race services: the opponent search answers at once with
// a recorded (bot) opponent, so a real-time race replays that run and opens no peer link; the
// start, end, bet and league-prize requests are answered locally: the bet by the bot's short
// exchange or a scenario's preset, the prize from a preset. The drift substitute keeps a ready-made
// match and replay.

#include <optional>
#include <vector>

#include "drift/drift_realtime_managers.h"
#include "offline/races/offline_race_builders.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "wire/RaceTrack.h"

class DriftManager;
class OfflineWorld;
class ResponseHandler;

class OfflineDragRealtimeGameManager : public DragRealtimeGameManager {
  REFLECTED;

 public:
  static constexpr int TURN_TIMEOUT = 12;  // seconds of a bet turn

  OfflineDragRealtimeGameManager();
  ~OfflineDragRealtimeGameManager() override;

  Inject<OfflineRaceBuilders> races{this};
  Inject<ResponseHandler> responseHandler{this};

  void Stop() override {}
  void SendBetRequest(wire::RealtimeBetRequestType type, const std::string& token,
                      Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess,
                      Callback<> onRefused = {}) override;
  void SendStartRequest(Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess,
                        Callback<> onFailure) override;
  void SendRaceEndRequest(Ptr<wire::RaceDetails> raceDetails, bool connectionLost,
                          Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                          Callback<Failure> onFailure, bool emojiShown) override;
  // A stalled engine ends the bot match here too, as a run that never reached the line.
  void SendEngineStalled(Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                         Callback<> onFailure) override;
  void SendTakeLeaguePrizesRequest(
      const std::string& leagueId,
      Callback<Ptr<wire::RealtimeLeagueIWantMyPrizeResponse>> onSuccess) override;
  // The stake that the race's start took is lost, as a player who leaves loses it; the next
  // race stakes its own.
  void LeftRace() override;

  // The price of a live race in cash, as the drag card, the panel's new search and the result's
  // new race name it.
  static constexpr int ENTRY_FEE = 100;
  // Without a preset the bot runs a short exchange in cash (Exchange): both open with
  // EXCHANGE_STAKE, the entry fee the race was started for; a raise and the bot's answer to it
  // are EXCHANGE_STEP each.
  static constexpr int EXCHANGE_STAKE = ENTRY_FEE;
  static constexpr int EXCHANGE_STEP = 60;

  // A preset bet answer: bets not given are the default bet (60 cash, 60 gold); the call is absent
  // unless given; the turn ends TURN_TIMEOUT seconds from now.
  struct BetPreset {
    wire::RealtimeBetState state{};
    std::optional<wire::RealtimeBetRaiseState> raiseCash, raiseGold;
    Ptr<wire::RealtimeBet> bank, raise, call, playerTotal, prize, entryFee, bankFee;
  };
  void SetBetResponse(const BetPreset& preset);
  // The league prize of the given place of `league`.
  void SetTakeLeaguePrizeResponse(const Ptr<wire::RealtimeLeague>& league, int playerPlace);
  // The bot's exchange starts over with the next request (a new match); a preset stays.
  void NewExchange();
  // A bot match on the night salt lake at 1/8 mile.
  void SearchOpponent();

  // What the player has on the table for the race to come, none before the race starts.
  const Ptr<wire::RealtimeBet>& Stake() const { return stake_; }

 private:
  // The answer that starts the race takes the player's total bet from the player's funds; a
  // player who cannot cover it is given the turn back, told that the money is short.
  Ptr<wire::SimpleRealtimeBetResponse> StakeOrRefuse();
  // The bot's next answer to the player's request when no preset is in force.
  void Exchange(wire::RealtimeBetRequestType type);
  // A bet that ends in a fold, settled once for each answer: the player who folds loses the
  // total bet, an opponent who folds leaves the player the prize.
  Ptr<wire::SimpleRealtimeBetResponse> SettleFold();
  // Settles the stake by the race's outcome into the answer's awards and the player's funds.
  void Settle(wire::SimpleRealtimeResult& result,
              const Ptr<wire::SimpleRealtimeRaceEndResponse>& response);

  Ptr<wire::RealtimeBet> defaultBet_;
  Ptr<wire::RealtimeBet> stake_;
  Ptr<wire::SimpleRealtimeBetResponse> betResponse_;
  // The player's turn handed back when the stake could not be paid; a fold then folds it.
  Ptr<wire::SimpleRealtimeBetResponse> refusedTurn_;
  // The fold of the bet answer in force has moved its money.
  bool foldSettled_ = false;
  // A scenario's preset answers every request; else the bot's exchange does.
  bool presetInForce_ = false;
  Ptr<wire::RealtimeLeagueIWantMyPrizeResponse> takePrizeResponse_;
};

class OfflineDragSearchOpponentManager : public DragSearchOpponentManager {
  REFLECTED;

 public:
  OfflineDragSearchOpponentManager();
  ~OfflineDragSearchOpponentManager() override;

  Inject<OfflineRaceBuilders> races{this};

  // Answers at once: the first search races on the day drag strip, every later one on the
  // day salt lake.
  void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                 Callback<> onFailure) override;

 private:
  std::vector<wire::RaceTrack> tracksPool_;
};

class OfflineDriftRealtimeGameManager : public DriftRealtimeGameManager {
  REFLECTED;

 public:
  OfflineDriftRealtimeGameManager();
  ~OfflineDriftRealtimeGameManager() override;

  Inject<OfflineRaceBuilders> races{this};
  Inject<DriftManager> driftManager{this};
  Inject<OfflineWorld> world{this};

  // The race replays the recorded opponent of the replay data.
  const TypeInfo& RaceType() const override;
  void SendDriftStatusRequest(Callback<Ptr<wire::DriftRealtimeStatusResponse>> onSuccess,
                              Callback<> onFailure) override;
  void SendStartRequest(const std::string& token,
                        Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess,
                        Callback<> onFailure) override;
  void SendRaceEndRequest(const std::string& token, const Ptr<wire::DriftRaceDetails>& raceDetails,
                          Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess,
                          Callback<Failure> onFailure) override;
  static constexpr int kRaceSeconds = 60;
  // The length of the next matches; scenarios shorten it.
  int raceSeconds = kRaceSeconds;
  static constexpr int32_t kEventId = 4701;

  void SendBetRequest(wire::RealtimeBetRequestType type, const std::string& token,
                      Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess,
                      Callback<> onRefused = {}) override;
  // A match on `track` against a recorded rival who drifts round the circuit.
  void CreateMatch(wire::RaceTrack track);
  // The track of the hour the last status answer named; the search's match is raced on it.
  wire::RaceTrack StatusTrack() const { return statusTrack_; }
  // The live drift event offline: an active league and no entry fee.
  Ptr<wire::DriftRealtime> CreateEvent();
  // An event whose league has ended takes the league of the hour now running.
  void RenewEndedLeague(wire::DriftRealtime& event);
  // A loaded replay becomes the match: its opponent car takes id -1 and its race the points.
  void SetReplayDriftRaceData(const Ptr<wire::DriftReplayRaceData>& replay,
                              const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& bonusPoints);

  // The recorded rival's total score at the end of the match; none without a recorded run.
  std::optional<int32_t> RecordedRivalScore() const;
  // Counts a race in the running league: the result's scores before and after it, and the
  // league's own score and division.
  void CountLeagueRace(wire::DriftRealtimeResult& result);

 protected:
  void PostConstruct() override;

 private:
  wire::RaceTrack statusTrack_ = wire::RaceTrack::DockDay;
};

class OfflineDriftSearchOpponentManager : public DriftSearchOpponentManager {
  REFLECTED;

 public:
  OfflineDriftSearchOpponentManager();
  ~OfflineDriftSearchOpponentManager() override;

  // Answers at once with the offline match; no peer link is opened.
  void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                 Callback<> onFailure) override;
};
