#include "offline/offline_lobby_requests_manager.h"

#include "offline/offline_mode_manager.h"
#include "wire/LobbySyncResponse.h"

REFLECT(OfflineLobbyRequestsManager, LobbyRequestsManager);

void OfflineLobbyRequestsManager::LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess,
                                            Callback<>) {
  // TODO(OfflineModeManager.CreateCarSeries): rebuild the current car's car series when the
  // profile has no car-series sets.
  onSuccess.Fire(nullptr);
}
