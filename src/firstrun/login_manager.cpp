#include "firstrun/login_manager.h"

#include "core/injector.h"
#include "firstrun/login_policy_asker.h"
#include "lobby/deep_link_manager.h"

#include "ads/anzu_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/funnel_steps.h"
#include "firstrun/informing_screen.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/starter_remote_config.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/password.h"
#include "net/sign_in_helpers.h"
#include "platform/services/sign_in.h"
#include "player/config.h"
#include "player/credential_seal.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/races_helper.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/firebase_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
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

REFLECT(LoginPolicyAsker, PrivacyPolicyAsker);
SERVICE(LoginPolicyAsker)

// A queued operation whose login is refused for the privacy policy drops the operation; the
// login of the active profile then asks for the policy.
void LoginPolicyAsker::AskForPolicy() {
  DependencyInjector::Resolve<LoginManager>()->LoginActiveProfile();
}

LoginManager::LoginManager() = default;
LoginManager::~LoginManager() = default;

namespace {
wire::Bytes ToBytes(std::string_view s) {
  return wire::Bytes(s.begin(), s.end());
}

bool IsRefusedCredential(const Failure& failure) {
  return IsServerError(failure, wire::ResponseError::AUTHENTICATION_ERROR);
}

std::string FailureMessage(const Failure& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "null";
  }
}
}  // namespace

void LoginManager::InitProfile(const Ptr<Profile>& profile, const std::string& hash) {
  // The hash comes from a login that succeeded: the saves may replace their copies with it.
  Settings::Loader().CredentialAccepted();
  profile->SetPasswordHash(hash);
  settings->SetProfile(profile);
}

Ptr<Profile> LoginManager::TakeProfile(int64_t userId, const std::string& hash) {
  auto profile = settings->GetProfile(userId);
  if (!profile) profile = New<Profile>(settings.get(), userId, std::string());
  InitProfile(profile, hash);
  return profile;
}

Client::PrivacyPolicyError LoginManager::PrivacyPolicyHandler() {
  return {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                              Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}};
}

bool LoginManager::TellAboutUnreadableSaves() {
  auto notice = Settings::Loader().TakeRecoveryNotice();
  if (!notice) return false;
  Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
  if (!alert) {
    Log::Warning("The saves could not be read and no message box can say so");
    return false;
  }
  alert->Message(notice->keyLost ? "errorSavesKeyLost" : "errorSavesUnreadable");
  // Until the player has answered, every start tells again: a game closed over the message
  // must not go on as a new player at its next start while the old saves lie aside.
  alert->OnClosed += {Keep{this}, [this] {
                        Settings::Loader().RecoveryNoticeAnswered();
                        LoginActiveProfile();
                      }};
  return true;
}

void LoginManager::LoginActiveProfile() {
  if (TellAboutUnreadableSaves()) return;
  auto profile = settings->Profile();
  if (!profile) {
    StartNewInstall();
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
          Settings::Loader().CredentialAccepted();
          // The credentials backup waited for this login.
          settings->UpdateProfilesBackup();
          OnLoginSuccess(false, false, nullptr);
        }}},
      {{Keep{this},
        [this, id](Failure f) {
          if (IsRefusedCredential(f) && settings->Profile() && settings->Profile()->Id() == id)
            Settings::Loader().CredentialRefused();
          // Every failure leads away from the loading screen: server errors and others alike.
          OnFail(f);
        }}},
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::StartNewInstall() {
  // A new player's first minutes run under the policy screen and the race tutorial's loading:
  // input stays on until the lobby pre-sync turns this off.
  UIManager::SetPreventBlockInput(true);
  TOSFunnelAnalytics::SendLoadingTOS();
  auto* screen = uiManager->Open<PrivacyPolicyScreen>();
  // A developer skips the first race by the start switch. The developer option
  // DevSkipFirstRaceTutorial counts only where the development server picker is offered, which
  // it is not (DevServerPicker::IsEnabled), so alone it skips nothing.
  const bool skipTutorialRace = NewPlayersSkipTheFirstRace;
  if (skipTutorialRace)
    Log::ReleaseInfo(
        "Skip the first tutorial race (debug): the new account goes to the starter car showroom");
  if (!skipTutorialRace) eventDispatcher->StartCoroutine(WaitFrameRateStabilized());
  if (!screen) return;
  screen->OnDeclined = {{Keep{this}, [this] { OnPrivacyRejected(); }}};
  screen->OnAgreed = {{Keep{this}, [this, skipTutorialRace] {
                         Log::ReleaseInfo("Privacy Policy Agreed");
                         if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>())
                           s->CloseScreen();
                         RegisterPlayerAndLogin(nullptr, true);
                         if (!skipTutorialRace) {
                           OpenInformingScreen();
                         } else {
                           eventDispatcher->StartCoroutine(LoadCarShowroomWhenPlayerCreated());
                         }
                       }}};
}

Routine LoginManager::WaitFrameRateStabilized() {
  // The first frames after start-up are slow; the race scene loads after two physics steps.
  co_await NextFixedStep{};
  co_await NextFixedStep{};
  uiManager->LoadRaceTutorial();
}

Routine LoginManager::LoadCarShowroomWhenPlayerCreated() {
  co_await WaitUntil{[this] { return playerCreated_; }};
  LoadCarShowroom();
}

void LoginManager::OpenInformingScreen() {
  InformingPopupFunnelAnalytics::SendFirstDialogWindowOpened();
  auto* screen = uiManager->Open<InformingScreen>();
  if (!screen) {
    // Without the popup the race must not wait for an answer that never comes.
    CompleteFirstTutor();
    return;
  }
  screen->Init(Localize(FirstRaceMessageHeader), FirstRaceMessageBody,
               {{Keep{this}, [this] { CompleteFirstTutor(); }}});
}

void LoginManager::CompleteFirstTutor() {
  InformingPopupFunnelAnalytics::SendFirstDialogContinue();
  // This is the popup's continue action: the popup closes and disposes of itself as soon as
  // the action returns, so disposing of it here as well would close it twice.
  firstTutorAccepted_ = true;
}

void LoginManager::ShowTutorialMessageAfterRace() {
  InformingPopupFunnelAnalytics::SendCarUnlockedDialogOpened();
  auto* screen = uiManager->Open<InformingScreen>();
  Callback<> next{{Keep{this}, [this] { OnTutorialMessageAfterRaceClosed(); }}};
  if (!screen) {
    next.Fire();
    return;
  }
  screen->Init(Localize("TutorialLoadingHeader_2"), "TutorialLoadingBody_2", next);
}

void LoginManager::OnTutorialMessageAfterRaceClosed() {
  InformingPopupFunnelAnalytics::SendCarUnlockedDialogContinue();
  LoadCarShowroom();
}

void LoginManager::OnPrivacyRejected() {
  privacyPolicyRejected_ = true;
  if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>()) s->CloseScreen();
  uiManager->LoadScene<WelcomeScreen>(SceneName::Garage);
}

void LoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) {
  Log::ReleaseInfo("Register and Login");
  // An account whose credential this device cannot keep would be lost at the next start.
  std::string why;
  if (!CredentialSeal::CanStore(&why)) {
    Log::Warning("No account was made: its credential cannot be stored (" + why + ")");
    Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
    if (!alert) return;
    alert->Message("errorCannotStoreAccount", "tryAgainBtn");
    alert->OnClosed += {Keep{this}, [this, onSuccess, beforeRaceTutorial] {
                          RegisterPlayerAndLogin(onSuccess, beforeRaceTutorial);
                        }};
    return;
  }
  auto request = New<wire::LoginRequest>();
  request->SetPassword(ToBytes(Password::GeneratePassword()));
  request->SetPrivacyPolicyTimestamp(static_cast<int32_t>(Time::NowUnixMs() / 1000));
  request->SetDoNotCreateNewProfile(true);
  DependencyInjector::Resolve<StarterCarRemoteConfigManager>()->FillRegistration(*request);
  DependencyInjector::Resolve<StartFundsRemoteConfigManager>()->FillRegistration(*request);
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess, beforeRaceTutorial](int64_t userId, std::string hash, bool, std::string) {
          OnNewPlayerRegistered(userId, hash, beforeRaceTutorial, onSuccess);
        }}},
      {{Keep{this}, [this](Failure f) { OnFail(f); }}},
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::OnNewPlayerRegistered(int64_t userId, const std::string& hash,
                                         bool beforeRaceTutorial, Callback<> onSuccess) {
  auto profile = New<Profile>(settings.get(), userId, std::string());
  profile->CrossSessionData->SetCustomPartsButtonShown(true);
  profile->CrossSessionData->SetCustomPartsViewShown(true);
  InitProfile(profile, hash);
  OnLoginSuccess(true, beforeRaceTutorial, onSuccess);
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
          // A new login sends the push token again.
          DependencyInjector::Resolve<FirebaseManager>()->IsTokenSent = false;
          OnLoginSuccess(false, false, onSuccess);
        }}},
      onFailure,
      {{Keep{this}, [this](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                           Client::LoginFailure fl) { OnPrivacyPolicyError(r, s, fl); }}});
}

void LoginManager::OnLoginSuccess(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone) {
  privacyPolicyRejected_ = false;
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackVoiceSettings(
      Options::IsMusicEnabled(), Options::IsSoundEnabled());
  DependencyInjector::Resolve<ShopScrollManager>()->ClearGoods();
  playerManager->Sync(
      {{Keep{this}, [this, newPlayer, beforeRaceTutorial,
                     onDone] { OnPlayerSynced(newPlayer, beforeRaceTutorial, onDone); }}},
      {{Keep{this}, [this](Failure f) { OnFail(f); }}});
}

void LoginManager::OnPlayerSynced(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone) {
  OnPlayerSync();
  // The push token's renewal does not hold the chain.
  if (!beforeRaceTutorial) DependencyInjector::Resolve<FirebaseManager>()->CreateNewToken();
  playerCreated_ = true;
  if (newPlayer) {
    lobbyRequests->LobbyPreSync();
    if (!beforeRaceTutorial) FinishLoginChain(true, onDone);
    return;
  }
  // A failed lobby sync still leads on to the scene, which syncs again itself. An answer is the
  // lobby's first, as a new player's pre-sync is: what it paid (a league that ended while the
  // game was closed) greets the player there, where the next sync would no longer bring it.
  lobbyRequests->LobbySync({{Keep{this},
                             [this, onDone](Ptr<wire::LobbySyncResponse> answer) {
                               lobbyRequests->KeepForNextSync(answer);
                               FinishLoginChain(false, onDone);
                             }}},
                           {{Keep{this}, [this, onDone] { FinishLoginChain(false, onDone); }}});
}

void LoginManager::OnPlayerSync() {
  auto notifications = DependencyInjector::Resolve<NotificationManager>();
  notifications->CacheAlreadyScheduled();
  notifications->PausePendingNotifications();
  DependencyInjector::Resolve<AnzuManager>()->Init();
  if (!systemTools->IsMouseOrTouchscreenPresent() && !systemTools->IsGamepadPresent())
    tickers->ShowMessage("errorGamepadNotFound");
  // A push token that arrives later is sent at once; a known one goes now.
  Ptr<FirebaseManager> push = DependencyInjector::Resolve<FirebaseManager>();
  push->IsUserExist = true;
  push->SendToken();
}

// --- platform and social sign-ins ---

void LoginManager::OnSocialLoginSuccess(int64_t userId, const std::string& hash, bool newPlayer,
                                        Callback<bool> onSuccess, Callback<> onFailure) {
  privacyPolicyRejected_ = false;
  IsAuthProcessing = false;
  TakeProfile(userId, hash);
  // The error handler shows a failed sync; the sign-in then ends in its failure, so that the
  // screen that started it is usable again. A failed lobby sync still leads on to the scene,
  // which syncs again itself.
  Callback<> signedIn{{Keep{this}, [this, newPlayer, onSuccess] {
                         OnPlayerSync();
                         onSuccess.Fire(newPlayer);
                         OnPlayerLoggedIn.Fire();
                       }}};
  playerManager->Sync(
      {{Keep{this},
        [this, signedIn] {
          lobbyRequests->LobbySync(
              {{Keep{this}, [signedIn](Ptr<wire::LobbySyncResponse>) { signedIn.Fire(); }}},
              signedIn);
        }}},
      {{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}});
}

void LoginManager::LoginFacebook(Callback<bool> onSuccess, Callback<> onFailure) {
  facebookClient->Login(
      {{Keep{this},
        [this, onSuccess, onFailure](std::string accessToken, std::string) {
          auto request = New<wire::LoginRequest>();
          request->SetFacebookAccessToken(std::move(accessToken));
          request->SetPrivacyPolicyTimestamp(0);
          client->Login(request,
                        {{Keep{this},
                          [this, onSuccess, onFailure](int64_t userId, std::string hash,
                                                       bool newPlayer, std::string) {
                            OnSocialLoginSuccess(userId, hash, newPlayer, onSuccess, onFailure);
                          }}},
                        {{Keep{this},
                          [this, onFailure](Failure) {
                            facebookClient->Logout();
                            onFailure.Fire();
                          }}},
                        PrivacyPolicyHandler());
        }}},
      {{Keep{this}, [onFailure] { onFailure.Fire(); }}});
}

void LoginManager::LoginGoogle(Callback<bool> onSuccess, Callback<> onLoginFailure) {
  IsAuthProcessing = true;
  AccountPicked picked{
      {Keep{this},
       [this, onSuccess, onLoginFailure](bool okPressed, std::string googleId, std::string token) {
         if (!okPressed) {
           Log::ReleaseInfo("[GoogleLogin] LoginGoogle: account picker cancelled");
           IsAuthProcessing = false;
           onLoginFailure.Fire();
           return;
         }
         Log::ReleaseInfo(Format(
             "[GoogleLogin] LoginGoogle: sending login request to server (googleId = {0}, token "
             "length = {1})",
             googleId, static_cast<int32_t>(token.size())));
         // The previous profile comes back when this login does not end in another one.
         Ptr<Profile> previous = settings->Profile();
         settings->ResetActiveProfile();
         auto restore = [this, previous] {
           if (previous && !settings->Profile()) settings->SetProfile(previous);
         };
         auto request = New<wire::LoginRequest>();
         request->SetGoogleIdToken(std::move(token));
         request->SetPrivacyPolicyTimestamp(0);
         client->Login(
             request,
             {{Keep{this},
               [this, onSuccess, onLoginFailure, googleId](int64_t userId, std::string hash,
                                                           bool newPlayer, std::string) {
                 Log::ReleaseInfo(
                     Format("[GoogleLogin] LoginGoogle: server login succeeded (userId = {0}, "
                            "newProfile = "
                            "{1})",
                            userId, newPlayer ? "True" : "False"));
                 OnSocialLoginSuccess(userId, hash, newPlayer, onSuccess, onLoginFailure);
                 if (const auto& profile = settings->Profile()) profile->SetGoogleId(googleId);
               }}},
             {{Keep{this},
               [this, restore](Failure failure) {
                 Log::ReleaseInfo(Format("[GoogleLogin] LoginGoogle: server login failed: {0}",
                                         failure ? FailureMessage(failure) : std::string("null")));
                 restore();
                 OnFail(failure);
               }}},
             {{Keep{this},
               [this, restore, onLoginFailure](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                                               Client::LoginFailure fl) {
                 Log::ReleaseInfo("[GoogleLogin] LoginGoogle: privacy policy acceptance required");
                 IsAuthProcessing = false;
                 restore();
                 OnPrivacyPolicyError(r, s, fl);
                 onLoginFailure.Fire();
               }}});
       }}};
  Callback<> failed{{Keep{this}, [onLoginFailure] {
                       IsAuthProcessing = false;
                       onLoginFailure.Fire();
                     }}};
  try {
    googleLogin->LaunchAccountPicker(true, picked, failed);
  } catch (...) {
    IsAuthProcessing = false;
    throw;
  }
}

void LoginManager::LoginAppleId(Callback<bool> onSuccess, Callback<> onLoginFailure) {
  // TODO(AppleSignIn): start the platform's Apple sign-in and, once it completes, send its
  // identity token as `appleIdToken` (a login that ends like Google's: OnSocialLoginSuccess,
  // OnFail, or the privacy step and then onLoginFailure). No platform here offers it, so the
  // sign-in does not complete.
  (void)onSuccess;
  onLoginFailure.Fire();
}

void LoginManager::LoginHuaweiId(Callback<bool> onSuccess, Callback<> onLoginFailure) {
  IsAuthProcessing = true;
  huaweiLogin->LoginIntoHMS(
      {{Keep{this},
        [this, onSuccess, onLoginFailure] { SendHuaweiLoginRequest(onSuccess, onLoginFailure); }}},
      {{Keep{this}, [onLoginFailure] {
          IsAuthProcessing = false;
          onLoginFailure.Fire();
        }}});
}

void LoginManager::SendHuaweiLoginRequest(Callback<bool> onSuccess, Callback<> onLoginFailure) {
  auto request = New<wire::LoginRequest>();
  // The helper's sign-in data (time stamp, player id, signature), passed on unchanged.
  if (huaweiLogin->HuaweiLoginData) request->SetHuaweiLogin(huaweiLogin->HuaweiLoginData);
  request->SetPrivacyPolicyTimestamp(0);
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess, onLoginFailure](int64_t userId, std::string hash, bool newPlayer,
                                          std::string) {
          OnSocialLoginSuccess(userId, hash, newPlayer, onSuccess, onLoginFailure);
        }}},
      {{Keep{this}, [this](Failure f) { OnFail(f); }}},
      {{Keep{this}, [this, onLoginFailure](Ptr<wire::LoginRequest> r, Client::LoginSuccess s,
                                           Client::LoginFailure fl) {
          IsAuthProcessing = false;
          OnPrivacyPolicyError(r, s, fl);
          onLoginFailure.Fire();
        }}});
}

void LoginManager::RegisterNewGameCenterPlayer(Ptr<wire::GameCenterIdentityVerification> param,
                                               Callback<bool> callback) {
  auto request = New<wire::LoginRequest>();
  request->SetGameCenterIdentityVerification(std::move(param));
  request->SetPrivacyPolicyTimestamp(0);
  client->Login(
      request,
      {{Keep{this},
        [this, callback](int64_t userId, std::string hash, bool, std::string) {
          InitProfile(New<Profile>(settings.get(), userId, std::string()), hash);
          playerManager->Sync(
              {{Keep{this},
                [this, callback] {
                  OnLoginSuccess(true, false, {{Keep{this}, [callback] { callback.Fire(true); }}});
                }}},
              {{Keep{this}, [callback](Failure) { callback.Fire(false); }}});
        }}},
      {{Keep{this}, [callback](Failure) { callback.Fire(false); }}}, PrivacyPolicyHandler());
}

void LoginManager::LoginGameCenter(Ptr<wire::GameCenterIdentityVerification> param,
                                   Callback<GCLoginResult> callback) {
  auto request = New<wire::LoginRequest>();
  request->SetGameCenterIdentityVerification(std::move(param));
  request->SetDoNotCreateNewProfile(true);
  request->SetPrivacyPolicyTimestamp(0);
  client->Login(request,
                {{Keep{this},
                  [this, callback](int64_t userId, std::string hash, bool newPlayer, std::string) {
                    Log::ReleaseInfo("Client logged in with GC " + std::to_string(userId) +
                                     "\t new profile " + (newPlayer ? "True" : "False"));
                    if (newPlayer) {
                      callback.Fire(GCLoginResult::GameCenterIdIsFree);
                      return;
                    }
                    auto profile = settings->GetProfile(userId);
                    if (!profile) {
                      profile = New<Profile>(settings.get(), userId, std::string());
                      profile->SetGameCenterId(
                          platform::Installed<platform::GameServices>::Get().AccountId());
                    }
                    InitProfile(profile, hash);
                    callback.Fire(GCLoginResult::ProfileLoggedInSettings);
                  }}},
                {{Keep{this},
                  [callback](Failure) {
                    Log::ReleaseInfo("Login failed");
                    callback.Fire(GCLoginResult::Error);
                  }}},
                PrivacyPolicyHandler());
}

void LoginManager::FinishLoginChain(bool isNewUser, Callback<> onDone) {
  // The progress is reported and the listeners are told before the scene starts to load.
  LoadCurrentScene(isNewUser,
                   {{Keep{this}, [this, onDone] {
                       if (const Ptr<::Profile>& profile = settings->Profile()) {
                         DependencyInjector::Resolve<AnalyticsManager>()->LogGameProgress(
                             profile->CurrentStage());
                       }
                       onDone.Fire();
                       OnPlayerLoggedIn.Fire();
                     }}});
}

void LoginManager::LoadCurrentScene(bool isNewUser, Callback<> onDone) {
  onDone.Fire();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // A player without a car cannot race: one who left before choosing the first car (quit on
  // its screen or in the tutorial race) is brought back to that choice, not to the lobby.
  const bool ownsNoCar = profile && (!profile->PlayerCars || profile->PlayerCars->Count() == 0);
  if (isNewUser || ownsNoCar) {
    LoadCarShowroom();
    return;
  }
  // A stored deep link opens its place instead of the lobby.
  if (DependencyInjector::Resolve<DeepLinkManager>()->ExecuteAndClearPooledLinks()) return;
  // With the configuration's SkipCareerLobby, until the second career race is completed, a
  // lobby sync leads straight into the current career race.
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  if (!profile || !config || !config->SkipCareerLobby() ||
      RacesHelper::IsSecondCareerRaceCompleted(*profile) || !lobbyRequests) {
    LoadLobby();
    return;
  }
  TryLoadRace();
}

void LoginManager::TryLoadRace() {
  lobbyRequests->LobbySync({{this,
                             [this](const Ptr<wire::LobbySyncResponse>&) {
                               const Ptr<::Profile>& p = settings->Profile();
                               if (p && p->Career && p->Career->CurrentStage())
                                 RacesHelper::LoadCareerRace(*p);
                               else
                                 LoadLobby();
                             }}},
                           // Refused: the player is told, and the lobby syncs again itself.
                           {{Keep{this}, [this] { LoadLobby(); }}});
}

void LoginManager::LoadCarShowroom() {
  DependencyInjector::Resolve<DeepLinkManager>()->ClearDeepLink();
  // A new player chooses the first car in the garage.
  uiManager->LoadScene<FirstCarScreen>(SceneName::Garage);
}

void LoginManager::LoadLobby() {
  uiManager->LoadScene<LobbyScreen>(SceneName::Lobby);
}

void LoginManager::OnPrivacyPolicyError(Ptr<wire::LoginRequest> request,
                                        Client::LoginSuccess onSuccess,
                                        Client::LoginFailure onFailure) {
  // One policy screen at a time: a second refusal while it is up ends that login.
  if (uiManager->DoesScreenExist<PrivacyPolicyScreen>()) return;
  OpenPrivacyPolicyScreen(request, onSuccess, onFailure);
}

void LoginManager::OpenPrivacyPolicyScreen(Ptr<wire::LoginRequest> request,
                                           Client::LoginSuccess onSuccess,
                                           Client::LoginFailure onFailure) {
  TOSFunnelAnalytics::SendLoadingTOS();
  auto* screen = uiManager->Open<PrivacyPolicyScreen>();
  if (!screen) return;
  screen->OnDeclined = {{Keep{this}, [this] { OnPrivacyRejected(); }}};
  screen->OnAgreed = {{Keep{this}, [this, request, onSuccess, onFailure] {
                         Log::ReleaseInfo("Privacy Policy Agreed");
                         int32_t timestamp = settings->PrivacyPolicy
                                                 ? settings->PrivacyPolicy->Timestamp()
                                                 : static_cast<int32_t>(Time::NowUnixMs() / 1000);
                         request->SetPrivacyPolicyTimestamp(timestamp);
                         Callback<> resend{
                             {Keep{this}, [this, request, onSuccess, onFailure] {
                                if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>()) {
                                  s->CloseScreen();
                                }
                                client->Login(request, onSuccess, onFailure,
                                              {{Keep{this}, [this](Ptr<wire::LoginRequest> r,
                                                                   Client::LoginSuccess s,
                                                                   Client::LoginFailure fl) {
                                                  OnPrivacyPolicyError(r, s, fl);
                                                }}});
                              }}};
                         if (Loading* loading = uiManager->GetLoading()) {
                           loading->ShowLoadingTips(resend);
                         } else {
                           resend.Fire();
                         }
                       }}};
}

void LoginManager::OnFail(Failure failure) {
  IsAuthProcessing = false;
  (void)failure;
  // The error handler has shown its alert for this failure; closing it leads to the garage.
  Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
  if (!alert) return;
  alert->OnClosed +=
      {Keep{this}, [this] { uiManager->LoadScene<WelcomeScreen>(SceneName::Garage); }};
}
