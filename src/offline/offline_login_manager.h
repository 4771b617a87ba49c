// The login service of offline mode: registering makes a local profile, logging in checks
// nothing and opens the lobby. A first start without a profile is a new player's: the local
// account is made at once and the tutorial race loads, with no agreement or opening message
// to wait for. Callbacks run before the call returns. Main thread only.
#pragma once

#include <string>

#include "firstrun/login_manager.h"

class OfflineGarageBuilders;
class UIManager;

class OfflineLoginManager : public LoginManager {
  REFLECTED;

 public:
  // A new profile with id -1 and no credential becomes the active profile; the player counts
  // as created from then on, and an empty catalogue is filled for the first car's choice. Unless
  // the race tutorial comes first, the garage then opens on that choice, as online.
  void RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) override;
  // The lobby when a profile is active, else a new player's local account and the race
  // tutorial.
  void LoginActiveProfile() override;
  void LoginExistingProfile(const std::string& username, const std::string& password,
                            Callback<> onSuccess, Callback<Failure> onFailure) override;

  Inject<UIManager> uiManager{this};
  Inject<OfflineGarageBuilders> garage{this};
};
