#include "net/login_manager.h"

#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/lobby_requests_manager.h"
#include "net/password.h"
#include "net/player_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/DeviceInfo.h"
#include "wire/DriftRealtime.h"
#include "wire/EventType.h"
#include "wire/EventsAwards.h"
#include "wire/GameCenterIdentityVerification.h"
#include "wire/HuaweiLogin.h"
#include "wire/Language.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Locale.h"
#include "wire/LoginRequest.h"
#include "wire/Platform.h"
#include "wire/PlayerCars.h"
#include "wire/PrivacyPolicy.h"
#include "wire/Profile.h"
#include "wire/PurchaseGoods.h"
#include "wire/RatingLadder.h"
#include "wire/ResponseError.h"
#include "wire/RumbleSets.h"
#include "wire/Season.h"
#include "wire/SubscriptionAwards.h"
#include "wire/TeamWars.h"
#include "wire/UnlockableContent.h"

REFLECT(LoginManager, Object);
SERVICE(LoginManager)

LoginManager::LoginManager() = default;
LoginManager::~LoginManager() = default;

namespace {
wire::Bytes ToBytes(std::string_view s) {
  return wire::Bytes(s.begin(), s.end());
}
}  // namespace

void LoginManager::InitProfile(const Ptr<Profile>& profile, const std::string& hash) {
  profile->SetPasswordHash(hash);
  settings->SetProfile(profile);
}

void LoginManager::LoginActiveProfile() {
  auto profile = settings->Profile();
  if (!profile) {
    // TODO(UIManager): SetPreventBlockInput(true), open the PrivacyPolicyScreen and register only
    // when the player agrees (the race tutorial loads meanwhile); until the screen exists the
    // flow goes on as if the player had agreed.
    Log::ReleaseInfo("Privacy Policy Agreed");
    RegisterPlayerAndLogin(nullptr, false);
    return;
  }
  auto request = New<wire::LoginRequest>();
  request->SetUserId(profile->Id());
  request->SetPassword(ToBytes(profile->PasswordHash()));
  request->SetDoNotCreateNewProfile(true);
  request->SetPrivacyPolicyTimestamp(profile->PrivacyPolicyAgreementTimestamp());
  int64_t id = profile->Id();
  client->Login(
      request,
      {{Keep{this},
        [this, id](int64_t, std::string, bool, std::string) {
          // An answer that arrives after the player switched profiles is not applied.
          if (!settings->Profile() || settings->Profile()->Id() != id) return;
          OnLoginSuccess(false, false, nullptr);
        }}},
      {{Keep{this},
        [this](Failure f) {
          // Every failure leads away from the loading screen: server errors and others alike.
          OnFail(f);
        }}},
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) {
  Log::ReleaseInfo("Register and Login");
  auto request = New<wire::LoginRequest>();
  request->SetPassword(ToBytes(Password::GeneratePassword()));
  request->SetPrivacyPolicyTimestamp(static_cast<int32_t>(Time::NowUnixMs() / 1000));
  request->SetDoNotCreateNewProfile(true);
  // TODO(StarterCarRemoteConfigManager), TODO(StartFundsRemoteConfigManager): FillRegistration.
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess, beforeRaceTutorial](int64_t userId, std::string hash, bool, std::string) {
          auto profile = New<Profile>(settings.get(), userId, std::string());
          // TODO(CrossSessionData): CustomPartsButtonShown and CustomPartsViewShown true.
          InitProfile(profile, hash);
          OnLoginSuccess(true, beforeRaceTutorial, onSuccess);
        }}},
      {{Keep{this}, [this](Failure f) { OnFail(f); }}},
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::LoginExistingProfile(const std::string& username, const std::string& password,
                                        Callback<> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::LoginRequest>();
  request->SetUsernameOrEmail(username);
  request->SetPassword(ToBytes(Password::HashPassword(password)));
  request->SetPrivacyPolicyTimestamp(0);
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess](int64_t userId, std::string hash, bool, std::string) {
          auto profile = settings->GetProfile(userId);
          if (!profile) profile = New<Profile>(settings.get(), userId, std::string());
          InitProfile(profile, hash);
          // TODO(FirebaseManager): clear IsTokenSent so that the push token is sent again.
          OnLoginSuccess(false, false, onSuccess);
        }}},
      onFailure,
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::OnLoginSuccess(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone) {
  privacyPolicyRejected_ = false;
  // TODO(DataScienceAnalytics): TrackVoiceSettings; TODO(ShopScrollManager): ClearGoods.
  playerManager->Sync(
      {{Keep{this},
        [this, newPlayer, beforeRaceTutorial, onDone] {
          // TODO(NotificationManager), TODO(AnzuManager), TODO(FirebaseManager): the common
          // steps after a sync; the push-token renewal must not hold the chain.
          playerCreated_ = true;
          if (newPlayer) {
            lobbyRequests->LobbyPreSync();
            if (!beforeRaceTutorial) LoadCurrentScene(true, onDone);
            return;
          }
          // A failed lobby sync still leads on to the scene, which syncs again itself.
          lobbyRequests->LobbySync(
              {{Keep{this},
                [this, onDone](Ptr<wire::LobbySyncResponse>) { LoadCurrentScene(false, onDone); }}},
              {{Keep{this}, [this, onDone] { LoadCurrentScene(false, onDone); }}});
        }}},
      {{Keep{this}, [this](Failure f) { OnFail(f); }}});
}

void LoginManager::LoadCurrentScene(bool isNewUser, Callback<> onDone) {
  onDone.Fire();
  // TODO(UIManager): new user: forget the deep link and load CarShowroom; else run a stored deep
  // link, or load the Lobby (or the career race when the configuration skips the lobby).
  OnPlayerLoggedIn.Fire();
}

void LoginManager::OnPrivacyPolicyError(Ptr<wire::LoginRequest> request,
                                        Client::LoginSuccess onSuccess,
                                        Client::LoginFailure onFailure) {
  // TODO(UIManager): open the PrivacyPolicyScreen; declining sets PrivacyPolicyRejected and
  // loads the welcome screen. Until it exists, agreement is taken as given.
  Log::ReleaseInfo("Privacy Policy Agreed");
  int32_t timestamp = settings->PrivacyPolicy ? settings->PrivacyPolicy->Timestamp()
                                              : static_cast<int32_t>(Time::NowUnixMs() / 1000);
  request->SetPrivacyPolicyTimestamp(timestamp);
  client->Login(
      request, onSuccess, onFailure,
      {{Keep{this}, [](Ptr<wire::LoginRequest>, Client::LoginSuccess, Client::LoginFailure) {
          // A second refusal ends this login.
        }}});
}

void LoginManager::OnFail(Failure failure) {
  IsAuthProcessing = false;
  // TODO(UIManager): when the error handler's alert closes, load the Garage scene with the
  // WelcomeScreen.
  (void)failure;
}
