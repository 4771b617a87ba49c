#include "offline/offline_login_manager.h"

#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"

REFLECT(OfflineLoginManager, LoginManager);

void OfflineLoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool) {
  settings->SetProfile(New<::Profile>(settings.ptr().get(), -1, std::string()));
  onSuccess.Fire();
}

void OfflineLoginManager::LoginActiveProfile() {
  if (settings->Profile()) {
    uiManager->LoadScene(SceneName::Lobby);
  } else {
    uiManager->LoadRaceTutorial();
  }
}

void OfflineLoginManager::LoginExistingProfile(const std::string&, const std::string&,
                                               Callback<> onSuccess, Callback<Failure>) {
  onSuccess.Fire();
}
