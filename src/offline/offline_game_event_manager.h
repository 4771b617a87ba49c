// The game-event service of offline mode: every event request is answered at once, before the
// call returns, from the offline world's builders; nothing is sent and no request fails. The
// event sync hands the current car its events, prepare answers are made once per event and
// kept, the start answer carries a recorded opponent, and the end answer the offline awards.
// Main thread only.
#pragma once

#include "events/game_event_manager.h"

class OfflineModeManager;
class ResponseHandler;

class OfflineGameEventManager : public GameEventManager {
  REFLECTED;

 public:
  void PrepareGameEvent(const Ptr<GameEventModel>& model, Callback<> callback) override;
  void PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                   Callback<std::exception_ptr> onFailure) override;
  void StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess, Callback<> onFailure) override;
  void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
               Callback<> onSuccess, Callback<> onFailure, bool cheatWin = false,
               bool disqualified = false) override;
  void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                     Callback<> onFailure) override;
  void GetClanStats(std::optional<int32_t> eventId, Callback<Ptr<wire::ClanRaceStats>> onSuccess,
                    Callback<> onFailure) override;
  // Makes the event's prepare answer unless it has one: the signed race cache and one
  // opponent per race, with the event's hand-picked car and distance.
  virtual void InitPrepareResponse(const Ptr<GameEvent>& event);

  Inject<ResponseHandler> responseHandler{this};
  Inject<OfflineModeManager> offlineModeManager{this};

 protected:
  void LoadEvents(Callback<> onSuccess) override;

 private:
  Ptr<::PlayerCar> Current() const;
};
