/*
 * Takes the player from start-up to a playable scene, by logging in the active profile or by
 * registering a new player behind the privacy policy screen. The login paths build a LoginRequest,
 * hand it to the client and meet again in OnLoginSuccess, which syncs the player and then, through
 * LoadCurrentScene, opens the lobby or the first car choice. The tutorial path differs: the race
 * loads while the policy is still on screen, and playerCreated_ and firstTutorAccepted_ record how
 * far registration and the popup have come. A login refused over the privacy policy is sent again
 * after the player agrees.
 */
#include "net/login_manager.h"

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/funnel_steps.h"
#include "firstrun/informing_screen.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/starter_remote_config.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/lobby_requests_manager.h"
#include "net/password.h"
#include "net/player_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/firebase_manager.h"
#include "ui/alert.h"
#include "ui/loading.h"
#include "ui/localization.h"
#include "ui/ui_manager.h"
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
// Copies the characters as they are, without a terminating zero, because the request carries
// passwords as raw bytes.
wire::Bytes ToBytes(std::string_view s) {
  return wire::Bytes(s.begin(), s.end());
}
}  // namespace

// The hash goes in before the profile becomes the active one, so the active profile already holds
// what LoginActiveProfile later sends as the password.
void LoginManager::InitProfile(const Ptr<Profile>& profile, const std::string& hash) {
  profile->SetPasswordHash(hash);
  settings->SetProfile(profile);
}

// Without a stored profile there is nothing to log in with, so control passes to the new-install
// path and no request is sent from here.
void LoginManager::LoginActiveProfile() {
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
  // Copied now, so that the success callback compares the active profile with the one this request
  // was made for, whichever is active by then.
  int64_t id = profile->Id();
  client->Login(
      request,
      {{Keep{this},
        [this, id](int64_t, std::string, bool, std::string) {
          // An answer that arrives after the player switched profiles is not applied.
          if (!settings->Profile() || settings->Profile()->Id() != id) return;
          // The profile is already active and keeps its hash, so InitProfile is not needed. Both
          // flags are false, which leads through the lobby sync to the lobby.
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

void LoginManager::StartNewInstall() {
  // A new player's first minutes run under the policy screen and the race tutorial's loading:
  // input stays on until the lobby pre-sync turns this off.
  UIManager::SetPreventBlockInput(true);
  TOSFunnelAnalytics::SendLoadingTOS();
  auto* screen = uiManager->Open<PrivacyPolicyScreen>();
  // TODO(DevServerPicker): development builds may skip the first tutorial race (the developer
  // option DevSkipFirstRaceTutorial); then the new account goes to the first car at once.
  bool skipTutorialRace = false;
  // Started before the screen is checked and before the player agrees, so the race scene loads
  // behind the policy screen and registration runs alongside it.
  if (!skipTutorialRace) eventDispatcher->StartCoroutine(WaitFrameRateStabilized());
  if (!screen) return;
  screen->OnDeclined = {{Keep{this}, [this] { OnPrivacyRejected(); }}};
  screen->OnAgreed = {{Keep{this}, [this, skipTutorialRace] {
                         Log::ReleaseInfo("Privacy Policy Agreed");
                         // Looked up again when the player agrees, since the pointer from Open may
                         // no longer be valid by then.
                         if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>())
                           s->CloseScreen();
                         // Passing true for beforeRaceTutorial keeps OnLoginSuccess from loading a
                         // scene, which would replace the tutorial race; the branches below decide
                         // what the player sees next.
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
  // OnLoginSuccess sets the flag once the player sync has succeeded, so a failed registration
  // leaves this routine waiting and the showroom closed.
  co_await WaitUntil{[this] { return playerCreated_; }};
  LoadCarShowroom();
}

void LoginManager::OpenInformingScreen() {
  InformingPopupFunnelAnalytics::SendFirstDialogWindowOpened();
  auto* screen = uiManager->Open<InformingScreen>();
  informingScreen_ = screen;
  if (!screen) {
    // Without the popup the race must not wait for an answer that never comes.
    CompleteFirstTutor();
    return;
  }
  screen->Init(Localize("TutorialLoadingHeader_1"), "TutorialLoadingBody_1",
               {{Keep{this}, [this] { CompleteFirstTutor(); }}});
}

// Runs when the popup is answered and also when it could not be opened; in that second case
// informingScreen_ is empty and there is nothing to dispose.
void LoginManager::CompleteFirstTutor() {
  InformingPopupFunnelAnalytics::SendFirstDialogContinue();
  firstTutorAccepted_ = true;
  if (InformingScreen* screen = informingScreen_.get()) uiManager->DisposeScreen(screen);
  informingScreen_ = nullptr;
}

void LoginManager::ShowTutorialMessageAfterRace() {
  InformingPopupFunnelAnalytics::SendCarUnlockedDialogOpened();
  auto* screen = uiManager->Open<InformingScreen>();
  // Built once for both outcomes: with a popup it runs on the player's answer, without one it
  // fires at once, so the showroom opens either way.
  Callback<> next{{Keep{this}, [this] {
                     InformingPopupFunnelAnalytics::SendCarUnlockedDialogContinue();
                     LoadCarShowroom();
                   }}};
  if (!screen) {
    next.Fire();
    return;
  }
  screen->Init(Localize("TutorialLoadingHeader_2"), "TutorialLoadingBody_2", next);
}

void LoginManager::OnPrivacyRejected() {
  // Stays set while the player is on the welcome screen; the next successful login clears it in
  // OnLoginSuccess.
  privacyPolicyRejected_ = true;
  if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>()) s->CloseScreen();
  uiManager->LoadScene<WelcomeScreen>(SceneName::Garage);
}

void LoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) {
  Log::ReleaseInfo("Register and Login");
  auto request = New<wire::LoginRequest>();
  request->SetPassword(ToBytes(Password::GeneratePassword()));
  // The request wants whole seconds in 32 bits. The division comes before the cast because
  // milliseconds would not fit: 1700000000123 becomes 1700000000, below the limit of 2147483647.
  request->SetPrivacyPolicyTimestamp(static_cast<int32_t>(Time::NowUnixMs() / 1000));
  request->SetDoNotCreateNewProfile(true);
  DependencyInjector::Resolve<StarterCarRemoteConfigManager>()->FillRegistration(*request);
  DependencyInjector::Resolve<StartFundsRemoteConfigManager>()->FillRegistration(*request);
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess, beforeRaceTutorial](int64_t userId, std::string hash, bool, std::string) {
          // The account's id comes from the server's answer, so the profile can be created only
          // here. It is made active before OnLoginSuccess starts the sync.
          auto profile = New<Profile>(settings.get(), userId, std::string());
          profile->CrossSessionData->SetCustomPartsButtonShown(true);
          profile->CrossSessionData->SetCustomPartsViewShown(true);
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
  // The login starts without a policy timestamp. If it is refused for that, OnPrivacyPolicyError
  // writes the agreed one into this same request and sends it again.
  request->SetPrivacyPolicyTimestamp(0);
  // A failed login goes straight to the caller's onFailure and does not pass through OnFail. A
  // sync that fails after a successful login does go to OnFail, and onFailure is not called for
  // it.
  client->Login(
      request,
      {{Keep{this},
        [this, onSuccess](int64_t userId, std::string hash, bool, std::string) {
          // A profile already known on this device is reused, with its hash replaced by the one
          // just received; a new one is created only when the id is unknown.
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

// Common end of the login paths. A returning player goes through the lobby sync to the lobby, a
// new one through the pre-sync to the car showroom. With newPlayer and beforeRaceTutorial both
// set, no scene is loaded and onDone is not called, because LoadCurrentScene is what fires it.
void LoginManager::OnLoginSuccess(bool newPlayer, bool beforeRaceTutorial, Callback<> onDone) {
  privacyPolicyRejected_ = false;
  // TODO(DataScienceAnalytics): TrackVoiceSettings.
  DependencyInjector::Resolve<ShopScrollManager>()->ClearGoods();
  playerManager->Sync(
      {{Keep{this},
        [this, newPlayer, beforeRaceTutorial, onDone] {
          // TODO(NotificationManager), TODO(AnzuManager): the common steps after a sync.
          // The push token goes to the server; its renewal does not hold the chain.
          Ptr<FirebaseManager> push = DependencyInjector::Resolve<FirebaseManager>();
          push->IsUserExist = true;
          push->SendToken();
          if (!beforeRaceTutorial) push->CreateNewToken();
          // Set only after the sync has succeeded, and before the branches below; this releases
          // LoadCarShowroomWhenPlayerCreated if it is waiting.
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

// The caller's onDone runs before the scene change is requested, and OnPlayerLoggedIn fires after
// it. A registration before the tutorial race skips this method and therefore fires neither.
void LoginManager::LoadCurrentScene(bool isNewUser, Callback<> onDone) {
  onDone.Fire();
  if (isNewUser) {
    LoadCarShowroom();
  } else {
    // TODO(DeepLinkManager): run a stored deep link instead, when there is one.
    // TODO(RacesHelper): with the configuration's SkipCareerLobby, before the second career
    // race is won, a lobby sync leads straight into the current career race.
    LoadLobby();
  }
  OnPlayerLoggedIn.Fire();
}

void LoginManager::LoadCarShowroom() {
  // TODO(DeepLinkManager): forget any stored deep link.
  // A new player chooses the first car in the garage.
  uiManager->LoadScene<FirstCarScreen>(SceneName::Garage);
}

void LoginManager::LoadLobby() {
  uiManager->LoadScene<LobbyScreen>(SceneName::Lobby);
}

// Asks for agreement and then repeats the refused login. The request and both callbacks are
// captured, so the repeated login ends in the same handlers as the first attempt.
void LoginManager::OnPrivacyPolicyError(Ptr<wire::LoginRequest> request,
                                        Client::LoginSuccess onSuccess,
                                        Client::LoginFailure onFailure) {
  // One policy screen at a time: a second refusal while it is up ends that login.
  if (uiManager->DoesScreenExist<PrivacyPolicyScreen>()) return;
  TOSFunnelAnalytics::SendLoadingTOS();
  auto* screen = uiManager->Open<PrivacyPolicyScreen>();
  if (!screen) return;
  screen->OnDeclined = {{Keep{this}, [this] { OnPrivacyRejected(); }}};
  screen->OnAgreed = {{Keep{this}, [this, request, onSuccess, onFailure] {
                         Log::ReleaseInfo("Privacy Policy Agreed");
                         // The timestamp of the policy held in settings is preferred, so the
                         // agreement names that policy; the current time in seconds stands in when
                         // settings hold none.
                         int32_t timestamp = settings->PrivacyPolicy
                                                 ? settings->PrivacyPolicy->Timestamp()
                                                 : static_cast<int32_t>(Time::NowUnixMs() / 1000);
                         // Only the timestamp changes. The user, password and other fields stay as
                         // the original caller set them, so this works for every kind of login.
                         request->SetPrivacyPolicyTimestamp(timestamp);
                         Callback<> resend{
                             {Keep{this}, [this, request, onSuccess, onFailure] {
                                // The policy screen must go before the login is sent: while it
                                // exists, the check at the top of this method would drop another
                                // policy refusal without asking the player.
                                if (auto* s = uiManager->GetScreen<PrivacyPolicyScreen>()) {
                                  s->CloseScreen();
                                }
                                // The same handler is passed along again, so a further refusal
                                // opens a new policy screen.
                                client->Login(request, onSuccess, onFailure,
                                              {{Keep{this}, [this](Ptr<wire::LoginRequest> r,
                                                                   Client::LoginSuccess s,
                                                                   Client::LoginFailure fl) {
                                                  OnPrivacyPolicyError(r, s, fl);
                                                }}});
                              }}};
                         // The loading screen, when there is one, receives the resend as its
                         // callback; otherwise it fires here, so the login does not depend on that
                         // screen.
                         if (Loading* loading = uiManager->GetLoading()) {
                           loading->ShowLoadingTips(resend);
                         } else {
                           resend.Fire();
                         }
                       }}};
}

// Cleared first, so the flag is reset even when there is no alert and the method returns early.
void LoginManager::OnFail(Failure failure) {
  IsAuthProcessing = false;
  (void)failure;
  // The error handler has shown its alert for this failure; closing it leads to the garage.
  Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
  if (!alert) return;
  // Added to the handlers already on the alert, so a retry or other action attached to its closing
  // is kept.
  alert->OnClosed +=
      {Keep{this}, [this] { uiManager->LoadScene<WelcomeScreen>(SceneName::Garage); }};
}
