#include "offline/offline_login_manager.h"

#include "offline/garage/offline_garage_builders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"

REFLECT(OfflineLoginManager, LoginManager);

void OfflineLoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) {
  settings->SetProfile(New<::Profile>(settings.ptr().get(), -1, std::string()));
  // A settings root made afresh has no catalogue; a new player chooses a first car from it.
  garage->InitStockCars();
  // The tutorial race ends on the player's account, which offline exists from here on.
  MarkPlayerCreated();
  onSuccess.Fire();
  // A new player goes on to choose a first car, as online once the account is made; before the
  // race tutorial its caller loads the tutorial instead.
  if (!beforeRaceTutorial) LoadCarShowroom();
}

void OfflineLoginManager::LoginActiveProfile() {
  if (settings->Profile()) {
    uiManager->LoadScene(SceneName::Lobby);
    return;
  }
  // Offline there is no policy to agree to, so the opening message that follows the agreement
  // online is not shown either, and the tutorial race must not wait for it.
  RegisterPlayerAndLogin(nullptr, true);
  MarkFirstTutorAccepted();
  uiManager->LoadRaceTutorial();
}

void OfflineLoginManager::LoginExistingProfile(const std::string&, const std::string&,
                                               Callback<> onSuccess, Callback<Failure>) {
  onSuccess.Fire();
  // Online the login goes on into the game once the account's state has come; the sign-in
  // forms wait for that behind their loading tips. Offline the player's own profile is the
  // account, so the game goes on with it.
  LoginActiveProfile();
}
