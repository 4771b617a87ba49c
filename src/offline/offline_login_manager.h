// The login service of offline mode: registering makes a local profile, logging in checks
// nothing and opens the lobby. Callbacks run before the call returns. Main thread only.
#pragma once

#include <string>

#include "firstrun/login_manager.h"

class UIManager;

class OfflineLoginManager : public LoginManager {
  REFLECTED;

 public:
  // A new profile with id -1 and no credential becomes the active profile.
  void RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) override;
  // The lobby when a profile is active, else the race tutorial.
  void LoginActiveProfile() override;
  void LoginExistingProfile(const std::string& username, const std::string& password,
                            Callback<> onSuccess, Callback<Failure> onFailure) override;

  Inject<UIManager> uiManager{this};
};
