#pragma once

// Signing in from inside the game: the buttons that each offer one platform or social sign-in,
// the group that collects them, the sign-in steps they run (SignIn, with its facade Account)
// and the tutorial race's sign-in pop-up, which freezes the race while it is open.
//
// A sign-in procedure is one of the login manager's platform logins; the screens pass it on as
// a value and only react to its two callbacks.

#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class ApplicationEventDispatcher;
class GameCenterManager;
class GooglePlusLoginHelper;
class HuaweiLoginHelper;
class InputLock;
class SystemTools;
class LoginManager;
class UIManager;

using SignInProcedure = void (LoginManager::*)(Callback<bool>, Callback<>);

// The sign-in steps shared by the tutorial pop-up: typed credentials, platform sign-ins (with an
// input lock) and the social sign-in (which leaves the game, so pause events are off meanwhile).
class SignIn : public Object {
  REFLECTED;

 public:
  Inject<LoginManager> loginManager{this};
  Inject<GameCenterManager> gameCenterManager{this};
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  Event<> LoginSuccessed;

  // `loginFailed` is copied as it stands: the caller's event need not outlive the login.
  void Login(const std::string& name, const std::string& password, const Event<>& loginFailed);
  void Login(SignInProcedure procedure);
  void LoginToSocial(SignInProcedure procedure);
  static bool IsLoginDataValid(const std::string& name, const std::string& password);
  bool IsLogining() const { return isLogining_; }
  bool HoldsInputLock() const { return inputLock_ != nullptr; }

  void OnLoginSuccessed(bool newProfile);
  void OnLoggedIn(bool newProfile);
  void OnLoginFailed();
  void OnFacebookLoginFailure();
  void UnlockInputLock();

 private:
  void WithLoadingTips(Callback<> then);
  HeldInputLock inputLock_;
  bool isLogining_ = false;
};

// What the tutorial pop-up talks to.
class Account : public Object {
  REFLECTED;

 public:
  Inject<SignIn> signIn{this};
  Event<> LoginFailed;

  void Login(const std::string& name, const std::string& password);
  void Login(SignInProcedure procedure);
  void LoginToSocial(SignInProcedure procedure);
};

// One sign-in procedure behind a button, shown only where that procedure is available.
class SignInButton : public Component {
  REFLECTED;

 public:
  Inject<LoginManager> loginManager{this};
  Event<SignInProcedure> Selected;

  void InitButton(bool shown);
  virtual void SignIn() = 0;
  void SetActive(bool shown);

  void Start() override;

 protected:
  virtual bool Available() = 0;
  void Raise(SignInProcedure procedure) { Selected.Fire(procedure); }
};

class FacebookSigninButton : public SignInButton {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  void SignIn() override;

 protected:
  bool Available() override;
};

class GoogleSignInButton : public SignInButton {
  REFLECTED;

 public:
  Inject<GooglePlusLoginHelper> google{this};
  void SignIn() override;

 protected:
  bool Available() override;
};

class AppleSignInButton : public SignInButton {
  REFLECTED;

 public:
  void SignIn() override;

 protected:
  bool Available() override;
};

class HuaweiSignInButton : public SignInButton {
  REFLECTED;

 public:
  Inject<HuaweiLoginHelper> huawei{this};
  void SignIn() override;

 protected:
  bool Available() override;
};

// Collects the buttons below it: the social network's apart, every other one together.
class SignInButtons : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> facebookSignInButton;
  std::vector<SignInButton*> buttons;

  Event<SignInProcedure> SignInButtonSelected;
  Event<SignInProcedure> FacebookSignInButtonSelected;

  void Awake() override;
  void OnDestroy() override;
};

// The sign-in form as a pop-up over the tutorial race, which stands still while it is open.
class TutorialSignInScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<SceneObject> loginInput, passwordInput, startGameButton, restorePasswordButton, closeButton;
  Ref<SceneObject> signInButtons;
  Ptr<Account> account = New<Account>();

  void OnStartGame();
  void OnRestorePassword();
  void OnLoginFailed();
  void SubscribeToSignIn();
  void UnsubscribeFromSignIn();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnClose() override;

 private:
  void Freeze();
  void RestoreTimeScale();
  std::string Text(const Ref<SceneObject>& input) const;
  double savedTimeScale_ = 1;
  bool frozen_ = false;
};
