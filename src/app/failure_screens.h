// What the network's failures lead to in this game (`net/error_handler_features.h`): tickers,
// the player manager's session and full sync, the welcome screen after a takeover and the lobby
// for the re-sync notice.
#pragma once

#include "net/error_handler_features.h"

class FailureScreens : public ErrorHandlerFeatures {
  REFLECTED;

 public:
  void ShowTicker(const std::string& key) override;
  void InvalidateSession(bool signOut) override;
  const TypeInfo* WelcomeScreen() const override;
  const TypeInfo* LobbyScreen() const override;
  void SyncState(Callback<bool> synced) override;
};
