/*
 * Every scenario starts from the same ground that Init lays: no stored profile, and mock login,
 * player, Facebook and client services in the injector, also kept in fields so their switches can
 * be set and their flags read. From there a scenario enters by LoadWelcome without a profile
 * (registration), by OpenSignIn with an empty one (sign-in and recovery), or by
 * BootWithActiveProfile through the start-up scene. The steps find objects by bare name through
 * Named, which looks at the alert first and the active screen otherwise. A mock's switch has to be
 * set before the step that triggers the service call.
 */
#include "automation/scenarios/ui_test_login.h"

#include <map>
#include "offline/garage/offline_garage_builders.h"

#include "automation/mocks/mock_client.h"
#include "automation/mocks/mock_facebook_client.h"
#include "automation/mocks/mock_login_manager.h"
#include "automation/mocks/mock_player_manager.h"
#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/profile_edit_popup_screen.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/error_handler.h"
#include "net/sign_in_helpers.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(UITestLogin, UITest);
UI_TEST_FIXTURE(UITestLogin)
UI_SET_UP(UITestLogin, Init)
UI_TEST(UITestLogin, RegisterNewPlayerNetworkError)
UI_TEST(UITestLogin, RegisterNewPlayerDeclinePrivacyPolicy)
UI_TEST(UITestLogin, RegisterNewPlayer)
UI_TEST(UITestLogin, LoginExistingAccWithPassword)
UI_TEST(UITestLogin, LoginExistingAccAcceptPrivacyPolicy)
UI_TEST(UITestLogin, LoginExistingAccWithIncorrectPassword)
UI_TEST(UITestLogin, LoginExistingAccWithIncorrectLogin)
UI_TEST(UITestLogin, LoginExistingAccWithEmptyPassword)
UI_TEST(UITestLogin, LoginExistingAccWithPassword2Symbols)
UI_TEST(UITestLogin, LoginExistingAccWithEmptyFields)
UI_TEST(UITestLogin, LoginFacebookWithoutTheNetwork)
UI_TEST(UITestLogin, LoginGoogleWithoutTheStore)
UI_TEST(UITestLogin, RestorePasswordSuccess)
UI_TEST(UITestLogin, RestorePasswordFail)
UI_TEST(UITestLogin, RestorePassword3SymbolsWarning)
UI_TEST(UITestLogin, LoginActiveProfile)
UI_TEST(UITestLogin, LoginActiveProfileInvalidSession)
UI_TEST(UITestLogin, LoginActiveProfileAuthenticationError)
UI_TEST(UITestLogin, LoginActiveProfileSyncError)
UI_TEST(UITestLogin, LoginActiveProfileTechError)
UI_TEST(UITestLogin, LoginActiveProfileAcceptPrivacyPolicy)

namespace {

// It has to differ from the mock's correct password and be at least three characters long, or the
// scenarios would meet the length warning instead of the service's answer.
constexpr const char* WrongPassword = "abcdefghijklmnopq";  // 17 letters

// Resolved anew on each call, and each caller tests the result for null before using it.
Alert* TheAlert() {
  return DependencyInjector::Resolve<UIManager>()->GetAlert();
}

// The object of that name below the screen in front, or below the alert while it shows.
SceneObject* Named(const std::string& name) {
  auto ui = DependencyInjector::Resolve<UIManager>();
  // While the alert shows, the screen behind it is not searched. A name that exists only on that
  // screen gives null, so PressNamed for it keeps waiting until the alert is closed.
  if (Alert* alert = TheAlert(); alert && alert->Shown()) {
    SceneObject* o = alert->GameObject()->FindDeep(name);
    // An object that exists but is inactive, or sits under an inactive parent, counts as missing.
    return o && o->ActiveInHierarchy() ? o : nullptr;
  }
  ScreenController* screen = ui->ActiveScreen();
  // With no active screen, or one without an object yet, the result is null and a wait built on it
  // simply polls again.
  SceneObject* o = screen && screen->GameObject() ? screen->GameObject()->FindDeep(name) : nullptr;
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

}  // namespace

// Defined here because the header only forward-declares the types its Ptr members hold, while in
// this file those types are complete.
UITestLogin::UITestLogin() = default;
UITestLogin::~UITestLogin() = default;

// Runs as the set-up of the fixture. The scenarios differ only in what they change after it.
Routine UITestLogin::Init() {
  DependencyInjector::InjectObject(*this);
  settings = Cast<OfflineSettings>(DependencyInjector::Resolve<Settings>());
  Check(settings != nullptr, "the settings are the offline ones");
  // The empty profile list is what lets the registration scenarios see a device without a player;
  // scenarios that need a profile set one themselves.
  settings->ClearProfiles();
  // The same object goes into the field and, under the base type, into the injector, so a switch
  // set through the field acts on the service the screens resolve.
  loginManager = New<MockLoginManager>();
  DependencyInjector::ReplaceComponent<LoginManager>(loginManager);
  playerManager = New<MockPlayerManager>();
  DependencyInjector::ReplaceComponent<PlayerManager>(playerManager);
  facebookClient = New<Mocks::MockFacebookClient>();
  DependencyInjector::ReplaceComponent<FacebookClient>(facebookClient);
  mockClient = New<MockClient>();
  DependencyInjector::ReplaceComponent<Client>(mockClient);
  co_return;
}

// --- Steps ---

Routine UITestLogin::WaitScene(std::string scene) {
  co_await WaitFor(New<SceneLoaded>(scene));
}

// Waits for the scene first and then for its screen, so callers can look for the welcome screen's
// buttons at once. Whether registration starts by itself depends on the profile set before this
// call.
Routine UITestLogin::LoadWelcome() {
  uiManager->LoadScene<WelcomeScreen>(SceneName::Garage);
  co_await WaitScene("Garage");
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
}

Routine UITestLogin::OpenSignIn() {
  // A device that has played before: without any profile the welcome screen would register a
  // new player by itself instead of waiting for the sign-in button.
  settings->SetProfile(DependencyInjector::Resolve<OfflineModeManager>()->CreateEmptyProfile());
  co_await LoadWelcome();
  co_await PressNamed("Button-SignIn");
  co_await WaitFor(New<ScreenAppeared<SignInScreen>>());
}

// The name is taken by value because the coroutine outlives the full expression that created a
// temporary string, and the lambda keeps its own copy for each poll.
Routine UITestLogin::PressNamed(std::string name) {
  co_await WaitFor(New<Predicate>("Named(" + name + ")", [name] { return Named(name); }));
  // The wait reports only that the object is there, so it is looked up again to turn the bare name
  // into the full path that Press takes.
  co_await Press(Named(name)->Path());
}

// This is a plain function that does not wait, so the sign-in screen must already be in front;
// OpenSignIn ends with exactly that. The text is set on the field directly, without key presses.
void UITestLogin::TypeCredentials(const std::string& login, const std::string& password) {
  for (auto [name, value] :
       {std::pair{"Input-Login", login}, std::pair{"Input-Password", password}}) {
    // The skip comes before the lookup, so an empty value neither needs nor touches its field. The
    // empty-password scenario thus depends on the input being empty when the screen opens.
    if (value.empty()) continue;
    SceneObject* o = Named(name);
    UiInputField* field = o ? o->GetComponentInChildren<UiInputField>() : nullptr;
    Check(field != nullptr, std::string("an input field ") + name);
    field->SetText(value);
  }
}

// Any alert satisfies this wait. Scenarios that care which one follow it with AssertAlertMessage.
Routine UITestLogin::WaitForAlert() {
  co_await WaitFor(New<Predicate>("AlertShown", [] {
    Alert* alert = TheAlert();
    return alert && alert->Shown();
  }));
}

Routine UITestLogin::AssertAlertMessage(std::string key) {
  // What the English player reads for each message the sign-in can raise.
  static const std::map<std::string, std::string, std::less<>> english = {
      {"AUTHENTICATION_ERROR", "That name and password do not match."},
      {"USERNAME_UNKNOWN", "There is no racer of that name. Check it and try again."},
      {"labelPasswordTooShort", "The password needs at least 3 characters."},
      {"labelLoginTooShort", "The name or e-mail needs at least 3 characters."},
      {"passRecoverySentGood", "We have sent you an e-mail with a link to set a new password."},
      {"passRecoverySentBad",
       "We found no racer with that name or address. Check it and try again."},
      {"facebookLoginFailed", "Signing in with Facebook did not work. Please try again later."},
      {"Google Play Games login failed.",
       "Signing in with Google did not work. Please try again later."}};
  // The expected text is written out in the table instead of being asked from the localization, so
  // a message shown as its raw key does not match. A changed English text has to be changed here
  // as well.
  const auto found = english.find(key);
  // Checked before the entry is read, since the end iterator has none. A scenario using a new
  // message key needs a new row in the table.
  Check(found != english.end(), "an English text for the message " + key);
  const std::string expected = found->second;
  // The label is looked up on each poll and compared in full, so an alert that appears before its
  // text is filled in is given time, while a text differing by one character never passes.
  co_await WaitFor(New<Predicate>("AlertMessage(" + key + ": " + expected + ")", [expected] {
    Alert* alert = TheAlert();
    SceneObject* label = alert ? alert->GameObject()->FindDeep("Label-Message") : nullptr;
    UiText* text = label ? label->GetComponent<UiText>() : nullptr;
    return text && text->Text() == expected;
  }));
}

Routine UITestLogin::StartRegistration() {
  // Without a profile the welcome screen registers by itself; the press is for a welcome
  // screen still waiting for the player.
  co_await WaitFor(New<Predicate>("RegistrationOrNewPlayerButton", [this] {
    // Either sign is enough: the mock has already been asked to register, or the button is there
    // to be pressed. Waiting for the button alone would hang when the screen registers by itself.
    return loginManager->RegisterUserAndLoginCalled || Named("Button-NewPlayer");
  }));
  // The flag is read again after the wait, since registration may have begun without a press and
  // the button may then never come.
  if (!loginManager->RegisterUserAndLoginCalled) co_await PressNamed("Button-NewPlayer");
}

// The start-up scene goes on to log in without any press, so callers set the mocks' error or terms
// switches before calling this.
Routine UITestLogin::BootWithActiveProfile() {
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->SetProfile(offline->CreateEmptyProfile());
  Runtime::Current()->LoadScene("First");
  // One frame passes before the caller starts waiting for screens.
  co_await NextFrame{};
}

// --- Social sign-in ---

// The desktop has no social network: the sign-in fails at once, the player is told, and the
// welcome screen takes input again.
Routine UITestLogin::LoginFacebookWithoutTheNetwork() {
  // Takes the place of the mock that Init installed, before the welcome screen loads, so the press
  // reaches the native client and its real failure.
  DependencyInjector::ReplaceComponent<FacebookClient>(New<FacebookClientNative>());
  // As in OpenSignIn, the profile keeps the welcome screen from registering a new player before
  // the button can be pressed.
  settings->SetProfile(DependencyInjector::Resolve<OfflineModeManager>()->CreateEmptyProfile());
  co_await LoadWelcome();
  co_await PressNamed("Button-Facebook");
  co_await WaitForAlert();
  co_await AssertAlertMessage("facebookLoginFailed");
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // Checked while the alert is still up: pause events have to be back as soon as the sign-in has
  // failed, not only once the player confirms the message.
  Check(!dispatcher->OnPauseDisabled, "pause events are on again");
  co_await PressNamed("Button-OK");
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
  // Reaching the sign-in screen is the proof that the welcome screen accepts presses after the
  // failure.
  co_await PressNamed("Button-SignIn");
  co_await WaitFor(New<ScreenAppeared<SignInScreen>>());
}

// The store's account services are missing too: a Google sign-in fails with the store's
// message, and the input lock it took is given back.
Routine UITestLogin::LoginGoogleWithoutTheStore() {
  settings->SetProfile(DependencyInjector::Resolve<OfflineModeManager>()->CreateEmptyProfile());
  co_await LoadWelcome();
  auto* screen = dynamic_cast<WelcomeScreen*>(uiManager->ActiveScreen());
  // The cast gives null for any other screen in front, and the direct call below needs the welcome
  // screen itself.
  Check(screen != nullptr, "the welcome screen is in front");
  Check(!Named("Button-Google"), "no Google button without the store's services");
  // Called directly because the check above has just established that there is no button to press.
  screen->LoginGooglePlus();
  co_await WaitForAlert();
  co_await AssertAlertMessage("Google Play Games login failed.");
  // The lock is asked about before the alert is confirmed, so it must be released by the failure
  // and not by the OK button.
  Check(!screen->HoldsInputLock(), "the sign-in gave its input lock back");
  co_await PressNamed("Button-OK");
  co_await PressNamed("Button-SignIn");
  co_await WaitFor(New<ScreenAppeared<SignInScreen>>());
}

// --- Registration ---

Routine UITestLogin::RegisterNewPlayer() {
  // With this switch on, the policy screen comes between registration and the choice of the first
  // car.
  mockClient->ShowTermsAndConditions = true;
  co_await LoadWelcome();
  co_await StartRegistration();
  co_await WaitFor(New<ScreenAppeared<PrivacyPolicyScreen>>());
  co_await PressNamed("Btn-Accept");
  co_await WaitFor(New<ScreenAppeared<FirstCarScreen>>());
}

Routine UITestLogin::RegisterNewPlayerDeclinePrivacyPolicy() {
  mockClient->ShowTermsAndConditions = true;
  co_await LoadWelcome();
  co_await StartRegistration();
  co_await WaitFor(New<ScreenAppeared<PrivacyPolicyScreen>>());
  // Declining is done with the device's back button. The wait above guarantees that the active
  // screen is the policy screen.
  uiManager->ActiveScreen()->OnHardwareBackPressed();
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
}

Routine UITestLogin::RegisterNewPlayerNetworkError() {
  loginManager->RegisterUserAndLoginFailure = true;
  co_await LoadWelcome();
  co_await StartRegistration();
  co_await WaitForAlert();
  // Switched off while the alert is still open, because OK starts the next registration at once.
  // Left on, that attempt would fail too and the first car screen would not come.
  loginManager->RegisterUserAndLoginFailure = false;
  co_await PressNamed("Button-OK");  // "try again" registers once more
  co_await WaitFor(New<ScreenAppeared<FirstCarScreen>>());
}

// --- Sign-in ---

Routine UITestLogin::LoginExistingAccWithPassword() {
  co_await OpenSignIn();
  TypeCredentials(MockLoginManager::CORRECTLOGIN, MockLoginManager::CORRECTPASSWORD);
  co_await PressNamed("Button-StartGame");
  co_await WaitScene("Lobby");
  // The lobby alone would not show how it was reached; the flag confirms that the name and
  // password went through the login service.
  Check(loginManager->LoginUsernameCalled, "the sign-in reached the login service");
}

Routine UITestLogin::LoginExistingAccAcceptPrivacyPolicy() {
  co_await OpenSignIn();
  TypeCredentials(MockLoginManager::CORRECTLOGIN, MockLoginManager::CORRECTPASSWORD);
  // Set after typing but before the start button, whose press begins the sign-in that asks for the
  // terms.
  mockClient->ShowTermsAndConditions = true;
  co_await PressNamed("Button-StartGame");
  co_await WaitFor(New<ScreenAppeared<PrivacyPolicyScreen>>());
  co_await PressNamed("Btn-Accept");
  co_await WaitScene("Lobby");
}

Routine UITestLogin::LoginExistingAccWithIncorrectPassword() {
  co_await OpenSignIn();
  TypeCredentials(MockLoginManager::CORRECTLOGIN, WrongPassword);
  co_await PressNamed("Button-StartGame");
  // The pause leaves time for a late login call to show up in the flag that is checked last.
  co_await Seconds{3};
  co_await WaitForAlert();
  co_await AssertAlertMessage("AUTHENTICATION_ERROR");
  Check(!loginManager->LoginUsernameCalled, "no login with a wrong password");
}

Routine UITestLogin::LoginExistingAccWithIncorrectLogin() {
  co_await OpenSignIn();
  // Both values are wrong here, yet the message expected is the one about the name, so an unknown
  // name is reported ahead of its password.
  TypeCredentials("incorrectLogin", WrongPassword);
  co_await PressNamed("Button-StartGame");
  co_await WaitForAlert();
  co_await AssertAlertMessage("USERNAME_UNKNOWN");
  // Confirming the message must leave the player on the sign-in screen, ready for another try.
  co_await PressNamed("Button-OK");
  co_await WaitFor(New<ScreenAppeared<SignInScreen>>());
}

Routine UITestLogin::LoginExistingAccWithEmptyPassword() {
  co_await OpenSignIn();
  // The login is a valid one, so only the password's length can raise the warning.
  TypeCredentials(MockLoginManager::CORRECTLOGIN, "");
  co_await PressNamed("Button-StartGame");
  co_await WaitForAlert();
  co_await AssertAlertMessage("labelPasswordTooShort");
}

Routine UITestLogin::LoginExistingAccWithPassword2Symbols() {
  co_await OpenSignIn();
  // Two characters are one fewer than the three the warning asks for, which tests the rule just
  // below its limit.
  TypeCredentials(MockLoginManager::CORRECTLOGIN, "ab");
  co_await PressNamed("Button-StartGame");
  co_await WaitForAlert();
  co_await AssertAlertMessage("labelPasswordTooShort");
}

Routine UITestLogin::LoginExistingAccWithEmptyFields() {
  co_await OpenSignIn();
  // Nothing is typed, so both inputs are too short. The warning expected names the login, which
  // means the login's length is judged before the password's.
  co_await PressNamed("Button-StartGame");
  co_await WaitForAlert();
  co_await AssertAlertMessage("labelLoginTooShort");
  Check(!loginManager->LoginUsernameCalled, "nothing reached the login service");
}

// --- The password recovery, from the sign-in screen ---

Routine UITestLogin::RestorePassword(std::string input, std::string expectedKey) {
  co_await OpenSignIn();
  co_await PressNamed("Button-RestorePassword");
  co_await WaitFor(New<ScreenAppeared<ProfileEditPopupScreen>>());
  co_await SetInputFieldText("InputField-1", input);
  co_await Press("Buttons/btn-ok");
  co_await WaitForAlert();
  co_await AssertAlertMessage(expectedKey);
  co_await PressNamed("Button-OK");
}

Routine UITestLogin::RestorePasswordSuccess() {
  co_await RestorePassword(OfflinePlayerManager::CORRECTEMAIL, "passRecoverySentGood");
  // A sent mail closes the popup with the alert: the sign-in screen is in front again.
  co_await WaitFor(New<ScreenAppeared<SignInScreen>>());
}

Routine UITestLogin::RestorePasswordFail() {
  // The 14 characters pass the length rule, so this input gets as far as the search for the player
  // and fails there.
  co_await RestorePassword("incorrectLogin", "passRecoverySentBad");
}

Routine UITestLogin::RestorePassword3SymbolsWarning() {
  // Two characters are typed, one below the minimum of three, so the length warning comes instead
  // of the message about an unknown name.
  co_await RestorePassword("12", "labelLoginTooShort");
}

// --- The stored profile at start-up ---

Routine UITestLogin::LoginActiveProfile() {
  co_await BootWithActiveProfile();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // With no error switch set, start-up has to do both steps, login and then the fetch of updates;
  // reaching the lobby is not taken as proof of either.
  Check(loginManager->LoginCalled && playerManager->GetUpdatesCalled, "logged in and synced");
}

Routine UITestLogin::LoginActiveProfileAcceptPrivacyPolicy() {
  mockClient->ShowTermsAndConditions = true;
  co_await BootWithActiveProfile();
  co_await WaitFor(New<ScreenAppeared<PrivacyPolicyScreen>>());
  co_await PressNamed("Btn-Accept");
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

Routine UITestLogin::LoginActiveProfileAuthenticationError() {
  // Here the login step itself is refused, while the next two scenarios let it pass and fail in
  // the sync. All three end on the welcome screen once the alert is confirmed.
  loginManager->LoginAuthenticationError = true;
  co_await BootWithActiveProfile();
  co_await WaitForAlert();
  co_await PressNamed("Button-OK");
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
}

Routine UITestLogin::LoginActiveProfileSyncError() {
  playerManager->SyncAuthenticationError = true;
  co_await BootWithActiveProfile();
  co_await WaitForAlert();
  co_await PressNamed("Button-OK");
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
}

Routine UITestLogin::LoginActiveProfileTechError() {
  playerManager->SyncTechnicalError = true;
  co_await BootWithActiveProfile();
  co_await WaitForAlert();
  co_await PressNamed("Button-OK");
  co_await WaitFor(New<ScreenAppeared<WelcomeScreen>>());
}

Routine UITestLogin::LoginActiveProfileInvalidSession() {
  loginManager->LoginSessionInvalidatedError = true;
  co_await BootWithActiveProfile();
  // Only the alert's presence counts here: the session error's text is the error handler's.
  co_await WaitScene("Garage");
  // The alert is looked for only after the garage scene has loaded, so one raised earlier must
  // still be showing there.
  co_await WaitForAlert();
  // Cleared before OK, so that a login started after the alert closes does not meet the same error
  // again.
  loginManager->LoginSessionInvalidatedError = false;
  co_await PressNamed("Button-OK");
}
