#pragma once
// The real-time drift race outside its scene: the opponent search, and the race's server-side
// state and requests (status, start, end, bets through the base). The race data live in the
// active profile: the search answer, result and replay in its session, the event in its
// DriftRealtime record.
//
// Main thread only. The search and the end request repeat every 0.5 s, 60 times at most, one
// request of their operation in the client's queue at a time; every failure path clears the
// repetition before it calls back.

#include <string>

#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"

class DriftManager;

class DriftRealtimeGameManager : public AbstractRealtimeGameManager {
  REFLECTED;

 public:
  DriftRealtimeGameManager();
  ~DriftRealtimeGameManager() override;

  wire::Operation BetOperation() const override;

  // Kept in the profile's session.
  Ptr<wire::DriftRealtimeSearchOpponentResponse> SearchResponse() const;
  Ptr<wire::DriftRealtimeResult> DriftRealtimeResult() const;
  Ptr<wire::DriftReplayRaceData> DriftReplayRaceData() const;
  // Kept with the profile.
  Ptr<wire::DriftRealtime> DriftRealtimeEvent() const;
  bool EventExists() const;

  bool IsDriftAvaliableForCurrentCar() const;
  // The "Loading-RTM" overlay with the match's opponent, then the race scene of its track.
  void StartRace() override;
  // The race component the match's scene is loaded with.
  virtual const TypeInfo& RaceType() const;
  // The "Loading-RTM" overlay, then the last race's scene to watch it again.
  virtual void StartReplayRace();
  void LoadReplayRaceData(const Ptr<wire::DriftReplayRaceData>& data);
  // Stores the result; the replay only when both players' ticks exist and the opponent's
  // holds at least one tick.
  void SaveReplayRaceData(const Ptr<wire::DriftRealtimeRace>& race,
                          const Ptr<List<Ptr<wire::DriftTickData>>>& playerTicks,
                          const Ptr<List<Ptr<wire::DriftTickData>>>& opponentTicks,
                          const Ptr<wire::DriftRealtimeResult>& result);
  void GotOpponent(const Ptr<wire::DriftRealtimeSearchOpponentResponse>& response);

  virtual void SendDriftStatusRequest(Callback<Ptr<wire::DriftRealtimeStatusResponse>> onSuccess,
                                      Callback<> onFailure);
  virtual void SendStartRequest(const std::string& token,
                                Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess,
                                Callback<> onFailure);
  virtual void SendRaceEndRequest(const std::string& token,
                                  const Ptr<wire::DriftRaceDetails>& raceDetails,
                                  Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess,
                                  Callback<Failure> onFailure);

 protected:
  // Nothing online; offline mode builds its match here.
  virtual void PostConstruct() {}

 private:
  // The match a race or its replay is loaded for.
  Ptr<wire::DriftRealtimeRace> MatchToLoad(bool replay) const;
  void ShowLoading(bool replay);
  void OnEndAnswer(const Ptr<wire::DriftRealtimeRaceEndResponse>& response,
                   const Callback<Ptr<wire::DriftRealtimeRaceEndResponse>>& onSuccess);
  Ptr<wire::DriftRealtimeRaceEndRequest> endRequest_;
};

class DriftSearchOpponentManager : public AbstractSearchOpponentManager {
  REFLECTED;

 public:
  Inject<DriftRealtimeGameManager> realtimeGameManager{this};

  void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                 Callback<> onFailure) override;

 private:
  Ptr<wire::DriftRealtimeSearchOpponentRequest> request_;
};
