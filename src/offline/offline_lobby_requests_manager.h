// The lobby requests of offline mode: the lobby sync answers at once, with no answer record,
// before the call returns. Main thread only.
#pragma once

#include "net/lobby_requests_manager.h"

class OfflineModeManager;

class OfflineLobbyRequestsManager : public LobbyRequestsManager {
  REFLECTED;

 public:
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<> onFailure) override;
  // TODO(LobbyRequestsManager.StartRaceCareer): the career, rating-ladder, car-series and
  // league race requests, won or lost by OfflineModTimeForTests, once the base has them.

  Inject<OfflineModeManager> offlineModeManager{this};
};
