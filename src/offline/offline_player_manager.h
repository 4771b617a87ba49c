// The account service of offline mode: the sync and password recovery answer at once from
// the local world, before the call returns. Main thread only.
#pragma once

#include <string>

#include "firstrun/player_manager.h"

class OfflineModeManager;

class OfflinePlayerManager : public PlayerManager {
  REFLECTED;

 public:
  // The e-mail address of the offline test account.
  static constexpr const char* CORRECTEMAIL = "test.driver@strevo.example";

  // A profile without an id yet (0) gets the minimal offline content; then `onSuccess`.
  void Sync(Callback<> onSuccess, Callback<Failure> onFailure) override;
  // True exactly for the test account's address, compared as it is written.
  // The new password is the profile's at once, as the server would store it.
  void ChangePassword(const std::string& newPassword, const std::string* oldPassword,
                      Callback<> onSuccess) override;
  void PasswordRecovery(const std::string& usernameOrEmail, Callback<bool> onSuccess) override;
  // Copies the clan, name and e-mail address that the request sets onto the active profile,
  // whose version becomes 1; then `onSuccess`.
  void UpdateProfile(Ptr<wire::UpdateProfileRequest> request, Callback<> onSuccess,
                     Callback<Failure> onFailure) override;
  // One premium for every network.
  Ptr<wire::Price> GetSocialNetworkLikeReward(wire::SocialNetwork network) override;
  // Adds the reward's premium to the profile at once and keeps the network as followed, so a
  // page pays once; the wallet hears of it as of a server's answer.
  void SavePageLike(wire::SocialNetwork network, Callback<> onSuccess) override;
  // The offline world makes no personal car discounts: the answer holds no set.
  void GetMlCarDiscounts() override;

  Inject<OfflineModeManager> offlineModeManager{this};
};
