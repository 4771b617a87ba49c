/*
 * Answers account requests on the active profile of the injected settings, changing it in place
 * before the success callback fires, so the callback already sees the change. With no active
 * profile the change is skipped and success still fires. Sync and the profile update never fire
 * their failure callback. The password change alone saves the settings itself, and the page like
 * alone notifies the event dispatcher.
 */
#include "offline/offline_player_manager.h"

#include "core/application_event_dispatcher.h"
#include "net/password.h"
#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SocialNetwork.h"
#include "wire/UpdateProfileRequest.h"

REFLECT(OfflinePlayerManager, PlayerManager);

void OfflinePlayerManager::Sync(Callback<> onSuccess, Callback<Failure>) {
  const Ptr<::Profile>& profile = settings->Profile();
  // Id 0 alone marks a profile as still to be filled; one with a negative id keeps its content.
  if (profile && profile->Id() == 0) offlineModeManager->FillMinimalProfile(*profile->Thrift());
  onSuccess.Fire();
}

void OfflinePlayerManager::ChangePassword(const std::string& newPassword, const std::string*,
                                          Callback<> onSuccess) {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    // The second hash takes the profile's id, so the stored value belongs to the id held at this
    // moment.
    profile->SetPasswordHash(
        Password::RehashPassword(Password::HashPassword(newPassword), profile->Id()));
    profile->Thrift()->SetPasswordSet(true);
    // Backup and save follow both setters, so that they take in the new hash and flag.
    settings->UpdateProfilesBackup();
    settings->Persist();
  }
  onSuccess.Fire();
}

void OfflinePlayerManager::PasswordRecovery(const std::string& usernameOrEmail,
                                            Callback<bool> onSuccess) {
  onSuccess.Fire(usernameOrEmail == CORRECTEMAIL);
}

Ptr<wire::Price> OfflinePlayerManager::GetSocialNetworkLikeReward(wire::SocialNetwork) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(1);
  return price;
}

namespace {

// Keeps on the record that the player follows the network, as the server's answer does.
void MarkFollowed(wire::Profile& record, wire::SocialNetwork network) {
  switch (network) {
    case wire::SocialNetwork::FACEBOOK:
      return record.SetFacebookLiked(true);
    case wire::SocialNetwork::TWITTER:
      return record.SetTwitterFollowed(true);
    case wire::SocialNetwork::YOUTUBE:
      return record.SetYoutubeSubscribed(true);
    case wire::SocialNetwork::INSTAGRAM:
      return record.SetInstagramFollowed(true);
    case wire::SocialNetwork::DISCORD:
      return record.SetDiscordJoined(true);
    case wire::SocialNetwork::REDDIT:
      return record.SetRedditJoined(true);
    default:
      return;
  }
}

}  // namespace

void OfflinePlayerManager::SavePageLike(wire::SocialNetwork network, Callback<> onSuccess) {
  const auto& profile = settings->Profile();
  // A page followed before pays nothing more.
  if (profile && profile->Thrift() && !profile->IsSubscribed(network)) {
    auto reward = GetSocialNetworkLikeReward(network);
    // From a balance of 5 the reward of 1 makes 6; a null reward adds 0 and the network is still
    // marked.
    profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() +
                                       (reward ? reward->PremiumAmount() : 0));
    MarkFollowed(*profile->Thrift(), network);
    // Both events go out after the funds and the mark are set, so a listener finds the new balance
    // on the record.
    if (eventDispatcher) {
      eventDispatcher->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
      eventDispatcher->FireOnProfileUpdate(profile);
    }
  }
  onSuccess.Fire();
}

void OfflinePlayerManager::GetMlCarDiscounts() {
  if (settings->Config()) settings->Config()->MLCars = nullptr;
}

void OfflinePlayerManager::UpdateProfile(Ptr<wire::UpdateProfileRequest> request,
                                         Callback<> onSuccess, Callback<Failure>) {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    profile->SetVersion(1);
    // A field the request leaves unset keeps its value: a username alone changes the name and the
    // version, not the clan or e-mail address.
    if (request->HasClan()) profile->SetClan(request->Clan());
    if (request->HasUsername()) profile->SetUsername(request->Username());
    if (request->HasEmail()) profile->Thrift()->SetEmail(request->Email());
    if (request->HasSubscribedToMarketingBullshit())
      profile->Thrift()->SetSubscribedToMarketingBullshit(request->SubscribedToMarketingBullshit());
  }
  onSuccess.Fire();
}
