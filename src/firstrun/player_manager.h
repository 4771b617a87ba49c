// Brings the player's state up to date with the server and changes the player's account: the
// versioned sync (every held version goes out, the changed sets come back, merged and saved),
// its silent repetition on resume, password changes and recovery, and dropping the session.
// Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class Account;
class ApplicationEventDispatcher;
class Client;
class FacebookClient;
class GooglePlusLoginHelper;
class Settings;
class UIManager;

class PlayerManager : public Object {
  REFLECTED;

 public:
  PlayerManager();
  ~PlayerManager() override;

  virtual void Sync(Callback<> onSuccess, Callback<Failure> onFailure);
  // On resume and after a lost synchronization, when more than a minute passed.
  void SyncSilently();
  void SyncConfirmation();
  virtual void PasswordRecovery(const std::string& usernameOrEmail, Callback<bool> onSuccess);
  // The price-list reward for following the game on a network; none for a network without one.
  virtual Ptr<wire::Price> GetSocialNetworkLikeReward(wire::SocialNetwork network);
  // Tells the server that the player follows the network, claiming its reward.
  virtual void SavePageLike(wire::SocialNetwork network, Callback<> onSuccess);
  // The stored hash becomes the re-hash of the new password; the settings and the credentials
  // backup are both saved, so that a crash cannot bring the old hash back. When the answer is
  // lost and a sync shows the server applied the change, the hash is stored all the same and
  // the player is told it went through; `onSuccess` then does not run.
  virtual void ChangePassword(const std::string& newPassword, const std::string* oldPassword,
                              Callback<> onSuccess);
  // Binds a social id to the active profile; the callback gets the id, or an empty one when
  // nothing was bound. When another profile owns the id, the player may switch to that profile
  // or keep this one (Facebook's keep is `onFailure`, the others' an empty id).
  void ConnectFacebook(Callback<std::string> onSuccess, Callback<> onFailure);
  void ConnectGoogle(Callback<std::string> onSuccess);
  void ConnectAppleId(Callback<std::string> onSuccess);
  void DisconnectFacebook(Callback<> onSuccess);
  void DisconnectGoogle(Callback<> onSuccess);
  void DisconnectAppleId(Callback<> onSuccess);
  void LogoutFromFacebook();
  void SetClan(int32_t clan, Callback<> onSuccess);
  // An e-mail address in the request is checked first, on a worker: a bad one fails with
  // UPDATE_PROFILE_EMAIL_INVALID and nothing is sent.
  virtual void UpdateProfile(Ptr<wire::UpdateProfileRequest> request, Callback<> onSuccess,
                             Callback<Failure> onFailure);
  // The personal car discounts of the configuration, asked for by the id of those held; the
  // answer replaces the held set (an answer without one leaves none), a failure keeps it.
  virtual void GetMlCarDiscounts();
  // Asks the server not to send these tickers again; the screen waits for the answer.
  void SuppressTickers(const Ptr<List<Ptr<wire::Ticker>>>& tickers, Callback<> onSuccess);
  // Drops the transport session: the next request logs in again.
  void InvalidateActiveSession();

  Ptr<wire::SyncRequest> BuildSyncRequest() const;
  std::chrono::system_clock::time_point LastSyncDateTime() const { return lastSyncDateTime_; }

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<FacebookClient> facebookClient{this};
  Inject<GooglePlusLoginHelper> googlePlusLoginHelper{this};
  Inject<UIManager> uiManager{this};
  Inject<Account> account{this};

 protected:
  void PostConstruct();
  void Dispose();

 private:
  void OnSynced(const Ptr<wire::SyncResponse>& response, bool predictedPurchase,
                const Callback<>& onSuccess);
  // Keeps the re-hash of `newHash` as the profile's sign-in and saves it; false without a profile.
  bool StorePasswordHash(const std::string& newHash);
  void SendUpdateProfile(Ptr<wire::UpdateProfileRequest> request, Callback<> onSuccess,
                         Callback<Failure> onFailure);
  // The failure of binding a social id: the taken-id choice for `inUse`, else `otherwise`.
  void OnBindFailure(const Failure& failure, wire::ResponseError inUse, const char* network,
                     Callback<> loadLinked, Callback<> keep, Callback<> otherwise);

  std::chrono::system_clock::time_point lastSyncDateTime_{};
};
