// The scenarios' player service: a sync fails with a technical or an authentication error as
// its switches say, or merges a profile named "MockProfile" with one car of the offline
// catalogue into the active profile.
#pragma once

#include "offline/offline_player_manager.h"

class MockPlayerManager : public OfflinePlayerManager {
  REFLECTED;

 public:
  bool SyncTechnicalError = false;
  bool SyncAuthenticationError = false;
  bool GetUpdatesCalled = false;

  void Sync(Callback<> onSuccess, Callback<Failure> onFailure) override;
};
