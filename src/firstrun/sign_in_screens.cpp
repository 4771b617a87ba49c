/*
 * Carries a sign-in from a pressed button or a typed form to the login manager and brings the
 * outcome back. A button only raises a pointer to a LoginManager method; SignInButtons gathers
 * these, TutorialSignInScreen hands them to Account, and Account forwards them to SignIn, which
 * runs them behind the loading tips. Typed credentials take the same road with a separate failure
 * event. Two pieces of global state must be put back on each way out: the pause switch during a
 * social sign-in and the time scale while the race is frozen.
 */
#include "firstrun/sign_in_screens.h"

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "firstrun/login_manager.h"
#include "firstrun/profile_edit_popup_screen.h"
#include "firstrun/welcome_screen.h"
#include "net/sign_in_helpers.h"
#include "player/settings.h"
#include "social/achievements_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"

REFLECT(SignIn, Object);
SERVICE(SignIn)
REFLECT(Account, Object);
SERVICE(Account)
REFLECT(SignInButton, Component, METHOD(SignIn));
REFLECT(FacebookSigninButton, SignInButton);
REFLECT(GoogleSignInButton, SignInButton);
REFLECT(AppleSignInButton, SignInButton);
REFLECT(HuaweiSignInButton, SignInButton);
REFLECT(SignInButtons, Component, FIELD(facebookSignInButton));
REFLECT(TutorialSignInScreen, ScreenController, FIELD(loginInput), FIELD(passwordInput),
        FIELD(startGameButton), FIELD(restorePasswordButton), FIELD(closeButton),
        FIELD(signInButtons), METHOD(OnStartGame), METHOD(OnRestorePassword));
template const TypeInfo& ScreenType<TutorialSignInScreen>();

// --- SignIn ---

bool SignIn::IsLoginDataValid(const std::string& name, const std::string& password) {
  return SignInScreen::IsLoginDataValid(name, password);
}

// With no loading overlay at hand the step runs at once, so callers must be ready for it to start
// before this method returns.
void SignIn::WithLoadingTips(Callback<> then) {
  Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr;
  if (!loading) return then.Fire();
  loading->ShowLoadingTips(std::move(then));
}

void SignIn::Login(const std::string& name, const std::string& password,
                   const Event<>& loginFailed) {
  if (isLogining_) return;
  // Set before the tips are shown, so a second press during the overlay is already ignored.
  isLogining_ = true;
  if (std::string fault = SignInScreen::Validate(name, password); !fault.empty()) {
    if (Alert* alert = uiManager->IsInitialized() ? uiManager->GetAlert() : nullptr) {
      alert->Message(fault, "buttonLabelOk");
    }
    // Bad input ends here without firing loginFailed: nothing was sent, and the caller hears of it
    // only through the alert.
    isLogining_ = false;
    return;
  }
  // The handlers of both outcomes as they are now; a later subscriber is not told of this
  // login. Held as copies: the caller's events may be gone (a scene load destroys the sign-in
  // pop-up) before the answer comes, and each handler is skipped once its owner is gone.
  Event<> succeeded = LoginSuccessed;
  Event<> failed = loginFailed;
  WithLoadingTips({{Keep{this}, [this, name, password, succeeded, failed] {
                      loginManager->LoginExistingProfile(
                          name, password, {{Keep{this}, [succeeded] { succeeded.Fire(); }}},
                          {{Keep{this}, [this, failed](Failure) {
                              // Cleared before the handlers run, so a handler that starts another
                              // login is not turned away by the guard at the top.
                              isLogining_ = false;
                              failed.Fire();
                            }}});
                    }}});
}

void SignIn::Login(SignInProcedure procedure) {
  // Releases a lock left from an earlier attempt before the member is overwritten, so that one
  // cannot stay behind with no holder to unlock it.
  UnlockInputLock();
  inputLock_ = uiManager->LockInput();
  WithLoadingTips({{Keep{this}, [this, procedure] {
                      (loginManager.get()->*procedure)(
                          {{Keep{this}, [this](bool isNew) { OnLoginSuccessed(isNew); }}},
                          {{Keep{this}, [this] { OnLoginFailed(); }}});
                    }}});
}

void SignIn::LoginToSocial(SignInProcedure procedure) {
  // The sign-in leaves for another application: coming back must not suspend and resume.
  eventDispatcher->OnPauseDisabled = true;
  WithLoadingTips({{Keep{this}, [this, procedure] {
                      (loginManager.get()->*procedure)(
                          {{Keep{this}, [this](bool isNew) { OnLoggedIn(isNew); }}},
                          {{Keep{this}, [this] { OnFacebookLoginFailure(); }}});
                    }}});
}

void SignIn::OnLoginSuccessed(bool newProfile) {
  // Input is released last, after the scene load has been requested and the success handlers have
  // run.
  OnLoggedIn(newProfile);
  UnlockInputLock();
}

// The common end of platform and social sign-ins. Resetting the pause switch matters for the
// social one, which turned it off.
void SignIn::OnLoggedIn(bool newProfile) {
  eventDispatcher->OnPauseDisabled = false;
  loginManager->LoadCurrentScene(newProfile, nullptr);
  LoginSuccessed.Fire();
}

void SignIn::OnLoginFailed() {
  if (Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr) {
    loading->Hide();
  }
  UnlockInputLock();
}

void SignIn::OnFacebookLoginFailure() {
  eventDispatcher->OnPauseDisabled = false;
  if (Loading* loading = uiManager->IsInitialized() ? uiManager->GetLoading() : nullptr) {
    loading->Hide();
  }
}

void SignIn::UnlockInputLock() {
  // A missing or no longer valid lock is passed over, so this may be called when nothing is held.
  if (Ptr<InputLock> lock = inputLock_.Pass(); lock && lock->IsValid()) {
    lock->Unlock();
  }
}

// --- Account ---

void Account::Login(const std::string& name, const std::string& password) {
  // SignIn copies LoginFailed during this call, so only handlers subscribed by now hear of a
  // failure.
  signIn->Login(name, password, LoginFailed);
}

void Account::Login(SignInProcedure procedure) {
  signIn->Login(procedure);
}

void Account::LoginToSocial(SignInProcedure procedure) {
  signIn->LoginToSocial(procedure);
}

// --- Sign-in buttons ---

void SignInButton::Start() {
  // A button whose procedure is unavailable deactivates its whole object, not just its own
  // component.
  InitButton(Available());
}

void SignInButton::InitButton(bool shown) {
  SetActive(shown);
}

void SignInButton::SetActive(bool shown) {
  GameObject()->SetActive(shown);
}

void FacebookSigninButton::SignIn() {
  // Nothing logs in here; the pointer goes to whoever subscribed to Selected, and they decide how
  // to run it.
  Raise(&LoginManager::LoginFacebook);
}
bool FacebookSigninButton::Available() {
  return systemTools->IsFBEnabled();
}

void GoogleSignInButton::SignIn() {
  Raise(&LoginManager::LoginGoogle);
}
bool GoogleSignInButton::Available() {
  return google->IsGooglePlayAvailable();
}

void AppleSignInButton::SignIn() {
  Raise(&LoginManager::LoginAppleId);
}
// No Apple ID sign-in on this platform.
bool AppleSignInButton::Available() {
  return false;
}

void HuaweiSignInButton::SignIn() {
  Raise(&LoginManager::LoginHuaweiId);
}
bool HuaweiSignInButton::Available() {
  return huawei->IsHMSLoginAvaliable();
}

void SignInButtons::Awake() {
  SceneObject* facebook = facebookSignInButton.get();
  for (SignInButton* b : GameObject()->GetComponentsInChildren<SignInButton>(true)) {
    // Told apart by object, not by type. If facebookSignInButton is unset, a Facebook button lands
    // in the common group and takes the platform route with its input lock.
    if (b->GameObject() == facebook) {
      b->Selected += {this, [this](SignInProcedure p) { FacebookSignInButtonSelected.Fire(p); }};
    } else {
      buttons.push_back(b);
      b->Selected += {this, [this](SignInProcedure p) { SignInButtonSelected.Fire(p); }};
    }
  }
}

void SignInButtons::OnDestroy() {
  // Searches the children again instead of walking buttons, because the Facebook button was never
  // added to that list.
  for (SignInButton* b : GameObject()->GetComponentsInChildren<SignInButton>(true)) {
    b->Selected.RemoveOwner(this);
  }
  buttons.clear();
}

// --- TutorialSignInScreen ---

void TutorialSignInScreen::Freeze() {
  Runtime* runtime = Runtime::Current();
  // Without the frozen_ test, a second call would save the scale 0 set by the first, and restoring
  // would then leave the race standing still.
  if (frozen_ || !runtime) return;
  savedTimeScale_ = runtime->TimeScale();
  runtime->SetTimeScale(0);
  frozen_ = true;
}

void TutorialSignInScreen::OnAwake() {
  Freeze();
  SubscribeToSignIn();
  // Pairs with the subscription above: the group's events and the account are separate objects, so
  // their handlers are removed explicitly.
  OnDestroyed += {Keep{account}, [this] { UnsubscribeFromSignIn(); }};
}

void TutorialSignInScreen::SubscribeToSignIn() {
  account->LoginFailed += {this, [this] { OnLoginFailed(); }};
  SceneObject* o = signInButtons.get();
  if (auto* group = o ? o->GetComponent<SignInButtons>() : nullptr) {
    Ptr<Account> a = account;
    // The loading overlay plays on game time: a sign-in under way lets the race run again.
    group->SignInButtonSelected += {this, [this, a](SignInProcedure p) {
                                      RestoreTimeScale();
                                      a->Login(p);
                                    }};
    group->FacebookSignInButtonSelected += {this, [this, a](SignInProcedure p) {
                                              RestoreTimeScale();
                                              a->LoginToSocial(p);
                                            }};
  }
}

void TutorialSignInScreen::UnsubscribeFromSignIn() {
  // Looks up the group again and skips it if it is gone, while the account's handler is removed in
  // either case.
  account->LoginFailed.RemoveOwner(this);
  SceneObject* o = signInButtons.get();
  if (auto* group = o ? o->GetComponent<SignInButtons>() : nullptr) {
    group->SignInButtonSelected.RemoveOwner(this);
    group->FacebookSignInButtonSelected.RemoveOwner(this);
  }
}

std::string TutorialSignInScreen::Text(const Ref<SceneObject>& input) const {
  SceneObject* o = input.get();
  auto* field = o ? o->GetComponent<UiInputField>() : nullptr;
  return field ? field->Text() : std::string();
}

void TutorialSignInScreen::OnStartGame() {
  std::string name = Text(loginInput), password = Text(passwordInput);
  // Repeats the two conditions under which SignIn::Login gives up early. On those paths
  // LoginFailed never fires, so nothing would freeze the race again if time were restored first.
  if (SignInScreen::Validate(name, password).empty() && !account->signIn->IsLogining()) {
    RestoreTimeScale();
  }
  account->Login(name, password);
}

void TutorialSignInScreen::OnRestorePassword() {
  // Init follows Open directly, because the popup builds its rows from the mode when it starts.
  if (auto* popup = uiManager->Open<ProfileEditPopupScreen>())
    popup->Init(ProfileEditPopupScreen::PopupMode::RestorePassword);
}

void TutorialSignInScreen::OnLoginFailed() {
  if (Loading* loading = uiManager->GetLoading()) loading->Hide();
  // Time was restored when the login began, so this saves the current scale afresh before the form
  // is opened again.
  Freeze();
  uiManager->Open(this);
}

void TutorialSignInScreen::RestoreTimeScale() {
  // Back, closing and a starting sign-in can each get here for the same freeze; only the first one
  // writes the scale, so a later call cannot overwrite a newer value.
  if (!frozen_) return;
  frozen_ = false;
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(savedTimeScale_);
}

void TutorialSignInScreen::OnBackPressed() {
  ScreenController::OnBackPressed();
  RestoreTimeScale();
}

void TutorialSignInScreen::OnClose() {
  RestoreTimeScale();
}
