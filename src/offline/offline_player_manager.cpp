#include "offline/offline_player_manager.h"

#include "offline/offline_mode_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Profile.h"

REFLECT(OfflinePlayerManager, PlayerManager);

void OfflinePlayerManager::Sync(Callback<> onSuccess, Callback<Failure>) {
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->Id() == 0) offlineModeManager->FillMinimalProfile(*profile->Thrift());
  onSuccess.Fire();
}

void OfflinePlayerManager::PasswordRecovery(const std::string& usernameOrEmail,
                                            Callback<bool> onSuccess) {
  onSuccess.Fire(usernameOrEmail == CORRECTEMAIL);
}
