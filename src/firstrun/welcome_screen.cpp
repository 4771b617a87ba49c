/*
 * Runs the two screens through which a player registers, signs in or goes on to the lobby. Without
 * a profile, WelcomeScreen starts a registration at once; otherwise it offers the buttons that
 * apply. Registration and the sign-ins hand their work to the loading overlay as a callback.
 * Platform logins hold inputLock_ and the social login switches pause events off; their answers,
 * and closing the screen, undo this. busy_ blocks a second start once one has begun, and
 * SignInScreen uses buttonPressed_ in a similar way for its form.
 */
#include "firstrun/welcome_screen.h"

#include "player/profile.h"
#include "player/settings.h"
#include "social/profile/profile_screen.h"

#include "firstrun/profile_edit_popup_screen.h"

#include <regex>

#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "engine/render/camera.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/server_selection_element.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "net/client.h"
#include "net/error_handler.h"
#include "net/sign_in_helpers.h"
#include "player/player_cars.h"
#include "social/achievements_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClassLevel.h"

REFLECT(WelcomeScreen, ScreenController, FIELD(cameraDistance), FIELD(cameraPolarAngle),
        FIELD(cameraFieldOfView), FIELD(cameraFovCenter), FIELD(playersOnlineLabel),
        FIELD(newPlayerButton), FIELD(signInButton), FIELD(startGameButton), FIELD(facebookButton),
        FIELD(googleButton), FIELD(appleIdButton), FIELD(huaweiButton), FIELD(serverSelection),
        METHOD(NewPlayer), METHOD(LoginExistingAccount), METHOD(LoginFacebook),
        METHOD(LoginGooglePlus), METHOD(LoginAppleId), METHOD(LoginHuaweiId), METHOD(StartGame));
template const TypeInfo& ScreenType<WelcomeScreen>();
REFLECT(SignInScreen, ScreenController, FIELD(loginInput), FIELD(passwordInput),
        FIELD(startGameButton), FIELD(restorePasswordButton), FIELD(serverSelection),
        METHOD(OnStartGamePressed), METHOD(OnRestorePassword));

namespace {

// Null for an unset reference, an object inactive in the hierarchy, or one without a UiSelectable;
// callers then leave the gamepad selection as it is.
UiSelectable* SelectableOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o && o->ActiveInHierarchy() ? o->GetComponent<UiSelectable>() : nullptr;
}

// UTF-16 code units: characters beyond the basic plane count twice.
int Utf16Length(const std::string& text) {
  int n = 0;
  // Two ASCII letters and one character above 0xFFFF give 1 + 1 + 2 = 4, although their UTF-8 text
  // takes 6 bytes.
  for (char32_t c : text::DecodeUtf8(text)) n += c > 0xFFFF ? 2 : 1;
  return n;
}

}  // namespace

// --- WelcomeScreen ---

void WelcomeScreen::OnAwake() {
  eventDispatcher->OnResume += {this, [this] { StartRoutine(CheckState()); }};
}

void WelcomeScreen::OnClose() {
  eventDispatcher->OnResume.RemoveOwner(this);
  UnlockInputLock();
  // A social sign-in of this screen that has not answered is given up with it: its callbacks
  // go with the screen, and nothing else would turn pause events back on.
  if (socialSignInPending_) EndSocialSignIn();
}

void WelcomeScreen::PointCamera() {
  auto* garage = DependencyInjector::Resolve<EnvironmentManager>()
                     ->GetGarageEnvironment<AbstractGarageEnvironment>();
  if (!garage) return;
  if (GarageCameraMover* mover = garage->cameraMover.get()) {
    mover->SetDesired(cameraDistance, cameraPolarAngle, cameraFieldOfView, cameraFovCenter);
  }
}

void WelcomeScreen::OnStart() {
  PointCamera();
  auto profile = settings->Profile();
  // Back is offered only with a profile, because OnBackPressed returns at once without one.
  topPanelType = profile ? TopPanelType::OnlyBackVisible : TopPanelType::None;
  auto show = [](const Ref<SceneObject>& button, bool shown) {
    if (SceneObject* o = button.get()) o->SetActive(shown);
  };
  if (!profile) {
    // The question in ChangeCurrentUserPopup cannot come up from here, since it needs a profile;
    // registration starts straight away.
    NewPlayer();
  } else {
    show(facebookButton, systemTools && systemTools->IsFBEnabled());
    show(googleButton, googlePlusLoginHelper->IsGooglePlayAvailable());
    show(huaweiButton, huaweiLoginHelper->IsHMSLoginAvaliable());
    show(appleIdButton, false);
    playersOnlineLabel->SetText(Format("{0:0}", settings->UsersOnline));
  }
  if (ServerSelectionElement* servers = serverSelection.get()) servers->Init();
  if (loginManager->PrivacyPolicyRejected()) topPanelType = TopPanelType::None;
  if (TopPanel* bar = uiManager->GetTopPanel()) bar->UpdatePanel(this);
  TryShowPlayerCar();
}

void WelcomeScreen::OnShow() {
  if (UiSelectable* s = SelectableOf(newPlayerButton)) UpdateGamepadSelected(s);
}

// Takes the loading overlay down when the garage is ready to be seen: at once if a car already
// stands there, or if the player has a car but there is no garage, and otherwise when
// ShowPlayerCar calls back.
void WelcomeScreen::TryShowPlayerCar() {
  auto* garage = DependencyInjector::Resolve<EnvironmentManager>()
                     ->GetGarageEnvironment<AbstractGarageEnvironment>();
  Loading* loading = uiManager->GetLoading();
  if (garage && garage->CurrentPlayerCar()) {
    if (loading) loading->Hide();
    return;
  }
  auto profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Without a profile or a car the overlay stays: a new player is being registered.
  if (!car) return;
  if (!garage) {
    if (loading) loading->Hide();
    return;
  }
  Ptr<UIManager> ui = uiManager.ptr();
  garage->ShowPlayerCar(car, {{this, [ui] {
                                 if (Loading* l = ui->GetLoading()) l->Hide();
                               }}});
}

void WelcomeScreen::NewPlayer() {
  if (busy_) return;
  auto profile = settings->Profile();
  // Both halves are needed: a bound profile with the game service signed out, or a signed-in
  // service with an unbound profile, goes straight to StartNewPlayer.
  if (profile && profile->IsConnectedToGameCenter() && gameCenterManager->IsAuthenticated())
    return ChangeCurrentUserPopup();
  StartNewPlayer();
}

void WelcomeScreen::ChangeCurrentUserPopup() {
  auto profile = settings->Profile();
  Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr;
  if (!alert || !profile) return StartNewPlayer();
  std::string name = profile->Username();
  std::string licence(wire::EnumName(static_cast<wire::CarClassLevel>(profile->License())));
  std::string newPlayer = Localize("buttonLabelNewPlayer");
  // busy_ is still false while the question is open, so the check in StartNewPlayer lets the first
  // answer through. The second answer does not pass through there and sets the flag itself.
  alert->Confirm(Localize("labelGCChangeOrLoad", name, licence, newPlayer),
                 Localize("buttonLoad1", newPlayer), {{this, [this] { StartNewPlayer(); }}},
                 Localize("buttonPlayAs1", name), {{this, [this] {
                                                      busy_ = true;
                                                      loginManager->LoginActiveProfile();
                                                    }}});
}

void WelcomeScreen::StartNewPlayer() {
  if (busy_) return;
  // Set before the overlay is requested, so a second press while it appears cannot queue another
  // registration. This class never sets the flag back to false, so StartGame, LoginExistingAccount
  // and OnBackPressed stay blocked as well.
  busy_ = true;
  WithLoadingTips({{this, [this] { OnNewPlayerLoadingViewShown(); }}});
}

void WelcomeScreen::OnNewPlayerLoadingViewShown() {
  // Only a device with no profile and a signed-in game service registers through that service. No
  // profile and signed out goes to the login manager, and so does an existing profile even when
  // signed in.
  if (settings->Profile() || !gameCenterManager->IsAuthenticated()) {
    loginManager->RegisterPlayerAndLogin(nullptr, false);
  } else {
    gameCenterManager->RegisterNewPlayer({});
  }
}

void WelcomeScreen::WithLoadingTips(Callback<> then) {
  Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr;
  // Without an overlay the step fires directly, before this call returns, so callers must have
  // finished their own setup by then.
  if (!loading) return then.Fire();
  loading->ShowLoadingTips(std::move(then));
}

// --- Platform and social sign-ins ---

void WelcomeScreen::LoginFacebook() {
  LoginToSocial(&LoginManager::LoginFacebook);
}

void WelcomeScreen::LoginGooglePlus() {
  Login(&LoginManager::LoginGoogle);
}

void WelcomeScreen::LoginAppleId() {
  Login(&LoginManager::LoginAppleId);
}

void WelcomeScreen::LoginHuaweiId() {
  Login(&LoginManager::LoginHuaweiId);
}

void WelcomeScreen::Login(SignInProcedure procedure) {
  // A lock left from an earlier press is released before a new one is taken. The new one is in
  // place before the overlay is asked for, so it covers that wait too; both answers end in
  // UnlockInputLock.
  UnlockInputLock();
  inputLock_ = uiManager->LockInput();
  WithLoadingTips({{this, [this, procedure] {
                      // The try sits inside the callback because the login may start after Login
                      // has returned, where a try around WithLoadingTips would not cover it. A
                      // throw is then treated like a failed answer.
                      try {
                        (loginManager.get()->*procedure)(
                            {{this, [this](bool isNew) { OnLoginSuccessed(isNew); }}},
                            {{this, [this] { OnLoginFailed(); }}});
                      } catch (...) {
                        // The store's services are missing: the player is told, and may go on.
                        DependencyInjector::Resolve<ErrorHandler>()->Handle(
                            std::current_exception(), {});
                        OnLoginFailed();
                      }
                    }}});
}

void WelcomeScreen::LoginToSocial(SignInProcedure procedure) {
  // The sign-in leaves for another application: coming back must not suspend and resume.
  eventDispatcher->OnPauseDisabled = true;
  socialSignInPending_ = true;
  // Both flags have to be set by now: the callback may fire and be answered at once, and flags set
  // after EndSocialSignIn would stay on.
  WithLoadingTips({{this, [this, procedure] {
                      (loginManager.get()->*procedure)(
                          {{this, [this](bool isNew) { OnLoggedIn(isNew); }}},
                          {{this, [this] { OnFacebookLoginFailure(); }}});
                    }}});
}

void WelcomeScreen::OnLoginSuccessed(bool newProfile) {
  OnLoggedIn(newProfile);
  UnlockInputLock();
}

void WelcomeScreen::OnLoggedIn(bool newProfile) {
  EndSocialSignIn();
  loginManager->LoadCurrentScene(newProfile, nullptr);
}

void WelcomeScreen::OnLoginFailed() {
  if (Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr)
    loading->Hide();
  UnlockInputLock();
}

void WelcomeScreen::OnFacebookLoginFailure() {
  // LoginToSocial takes no input lock, so unlike in OnLoginFailed there is none to release.
  EndSocialSignIn();
  if (Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr)
    loading->Hide();
}

void WelcomeScreen::EndSocialSignIn() {
  socialSignInPending_ = false;
  eventDispatcher->OnPauseDisabled = false;
}

void WelcomeScreen::UnlockInputLock() {
  if (Ptr<InputLock> lock = inputLock_.Pass(); lock && lock->IsValid()) lock->Unlock();
}

Routine WelcomeScreen::CheckState() {
  // The wait gives a sign-in that has just returned time to deliver its answer, which clears
  // OnPauseDisabled. If the flag is still set afterwards, pause events are restored and the
  // overlay is removed, so the player can choose again.
  co_await Seconds{1};
  if (!eventDispatcher->OnPauseDisabled) co_return;
  EndSocialSignIn();
  if (Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr)
    loading->Hide();
}

void WelcomeScreen::LoginExistingAccount() {
  if (busy_) return;
  Ptr<UIManager> ui = uiManager.ptr();
  CloseScreen({{Keep{ui}, [ui] { ui->Open<SignInScreen>(); }}});
}

void WelcomeScreen::StartGame() {
  if (busy_) return;
  // Signed out (another device took the account over): a lobby without a session would drop
  // every request without a word. The login leads to the lobby, as the back key's does. A game
  // without a server has no session to lose.
  auto profile = settings->Profile();
  if (profile && !client->Host.empty() &&
      (client->SessionReplaced() || !client->IsSessionValid(profile->Id()))) {
    busy_ = true;
    loginManager->LoginActiveProfile();
    return;
  }
  if (OwnsNoCar()) return;
  uiManager->LoadScene<LobbyScreen>(SceneName::Lobby);
}

// A player who left before taking the first car cannot race: the first-car choice comes instead
// of a lobby whose car screens would all fail.
bool WelcomeScreen::OwnsNoCar() {
  auto profile = settings->Profile();
  // A missing car list counts as owning no car, but a missing profile does not: the answer is then
  // false and nothing is loaded.
  if (!profile || (profile->PlayerCars && profile->PlayerCars->Count() > 0)) return false;
  busy_ = true;
  loginManager->LoadCarShowroom();
  return true;
}

void WelcomeScreen::OnBackPressed() {
  auto profile = settings->Profile();
  if (!profile || busy_) return;
  if (!client->IsSessionValid(profile->Id())) {
    busy_ = true;
    loginManager->LoginActiveProfile();
    return;
  }
  if (OwnsNoCar()) return;
  // Back in the lobby, the account tab opens over it.
  uiManager->LoadScene<LobbyScreen>(
      SceneName::Lobby, Callback<LobbyScreen*>{[](LobbyScreen*) {
        ProfileScreen::Open(ProfileScreen::StartingTab::ProfileEditSwitch);
      }});
}

// --- SignInScreen ---

std::string SignInScreen::Validate(const std::string& name, const std::string& password) {
  // Compiled once, on the first call, and shared by later ones. Text with an @ can pass only by
  // the second pattern, and text with a space only by the first.
  static const std::regex playerName("^[-a-zA-Z0-9_ ]{3,30}$");
  static const std::regex playerEmail("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9.-]+$");
  int nameLength = Utf16Length(name);
  int passwordLength = Utf16Length(password);
  // The order decides the message: if name and password are both too short, only the name is
  // reported. The limit of 30 holds for e-mail addresses too, so one of 31 characters fails as too
  // long before its form is looked at.
  if (nameLength < MinLength) return "labelLoginTooShort";
  if (nameLength > MaxLength) return "labelLoginTooBig";
  if (passwordLength < MinLength) return "labelPasswordTooShort";
  if (passwordLength > MaxLength) return "labelPasswordTooBig";
  if (!std::regex_match(name, playerName) && !std::regex_match(name, playerEmail)) {
    return "labelLoginInvalidCharacters";
  }
  return {};
}

// Tests lengths alone: the name a!b with a three-character password passes here, but fails
// Validate with labelLoginInvalidCharacters.
bool SignInScreen::IsLoginDataValid(const std::string& name, const std::string& password) {
  int n = Utf16Length(name), p = Utf16Length(password);
  return n >= MinLength && n <= MaxLength && p >= MinLength && p <= MaxLength;
}

void SignInScreen::OnAwake() {}

void SignInScreen::OnStart() {
  if (ServerSelectionElement* servers = serverSelection.get()) servers->Init();
}

void SignInScreen::OnShow() {
  if (UiSelectable* s = SelectableOf(loginInput)) UpdateGamepadSelected(s);
}

// A missing object or input field reads as empty text, which Validate then reports as too short.
std::string SignInScreen::Text(const Ref<SceneObject>& input) const {
  SceneObject* o = input.get();
  auto* field = o ? o->GetComponent<UiInputField>() : nullptr;
  return field ? field->Text() : std::string();
}

void SignInScreen::OnStartGamePressed() {
  if (buttonPressed_) return;
  // Blocks further presses, and back, from here until a fault or a failed login resets it. A
  // successful login leaves it set, so neither works while the scene changes.
  buttonPressed_ = true;
  std::string name = Text(loginInput);
  std::string password = Text(passwordInput);
  if (std::string fault = Validate(name, password); !fault.empty()) {
    if (Alert* alert = uiManager->GetAlert()) alert->Message(fault, "buttonLabelOk");
    buttonPressed_ = false;
    return;
  }
  // The name and password are captured by copy, since the overlay may call back after this
  // method's locals are gone.
  Callback<> send{{this, [this, name, password] {
                     // No success step: the login goes on into another scene.
                     loginManager->LoginExistingProfile(
                         name, password, nullptr,
                         {{this, [this](Failure) { buttonPressed_ = false; }}});
                   }}};
  Loading* loading = uiManager->GetLoading();
  if (!loading) return send.Fire();
  loading->ShowLoadingTips(send);
}

void SignInScreen::OnRestorePassword() {
  if (auto* popup = uiManager->Open<ProfileEditPopupScreen>())
    popup->Init(ProfileEditPopupScreen::PopupMode::RestorePassword);
}

void SignInScreen::OnBackPressed() {
  // Leaving is refused while a login is under way; its failure callback makes back work again.
  if (buttonPressed_) return;
  Ptr<UIManager> ui = uiManager.ptr();
  CloseScreen({{Keep{ui}, [ui] { ui->Open<WelcomeScreen>(); }}});
}
