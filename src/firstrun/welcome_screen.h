#pragma once

// Who is playing: the garage's starting screen when the game has to ask. A new player (no
// profile on this device) starts as one at once; otherwise the player may start anew, sign in
// with a name or e-mail address and a password, or go on to the lobby.
//
// The screens only check input, hold the loading overlay and react to the login manager's
// callbacks; every sign-in ends in a call of the login manager.

#include <glm/vec2.hpp>

#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class ApplicationEventDispatcher;
class Client;
class GameCenterManager;
class GooglePlusLoginHelper;
class HuaweiLoginHelper;
class InputLock;
class LoginManager;
class UiText;

using SignInProcedure = void (LoginManager::*)(Callback<bool>, Callback<>);

class ServerSelectionElement;

class WelcomeScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<LoginManager> loginManager{this};
  Inject<Client> client{this};
  Inject<GameCenterManager> gameCenterManager{this};
  Inject<GooglePlusLoginHelper> googlePlusLoginHelper{this};
  Inject<HuaweiLoginHelper> huaweiLoginHelper{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // Where the garage camera looks while the screen is up: the car stands at `cameraFovCenter`
  // of the view (a share of its width and height), clear of the screen's panel.
  float cameraDistance = 6;
  float cameraPolarAngle = 6;
  float cameraFieldOfView = 50;
  glm::vec2 cameraFovCenter{0.31f, 0.5f};

  // Set from the template.
  Ref<UiText> playersOnlineLabel;
  Ref<SceneObject> newPlayerButton, signInButton, startGameButton;
  Ref<SceneObject> facebookButton, googleButton, appleIdButton, huaweiButton;
  Ref<ServerSelectionElement> serverSelection;  // shown in development builds only

  void NewPlayer();
  void LoginExistingAccount();
  // The sign-in buttons: the social network's leaves the game (no input lock, pause events
  // off meanwhile); the platforms' hold an input lock until their login has ended.
  void LoginFacebook();
  void LoginGooglePlus();
  void LoginAppleId();
  void LoginHuaweiId();
  void StartGame();
  void OnBackPressed() override;
  bool HoldsInputLock() const { return inputLock_ != nullptr; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void Login(SignInProcedure procedure);
  void LoginToSocial(SignInProcedure procedure);
  void OnLoginSuccessed(bool newProfile);
  void OnLoggedIn(bool newProfile);
  void OnLoginFailed();
  void OnFacebookLoginFailure();
  // The social sign-in is over (answered, given up, or left with the screen): pause events on.
  void EndSocialSignIn();
  void UnlockInputLock();
  void WithLoadingTips(Callback<> then);
  // Asks whether to start anew or to play as the profile bound to the signed-in platform
  // game service.
  void ChangeCurrentUserPopup();
  void StartNewPlayer();
  void OnNewPlayerLoadingViewShown();
  void TryShowPlayerCar();
  void PointCamera();
  // Whether the active player owns no car; then the first-car choice is loaded.
  bool OwnsNoCar();
  // Back from another application: a social sign-in that has not answered a second later is
  // given up.
  [[nodiscard]] Routine CheckState();
  bool busy_ = false;
  bool socialSignInPending_ = false;  // from LoginToSocial until its answer or its end
  HeldInputLock inputLock_;
};

// The form for a name or e-mail address and a password.
class SignInScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr int MinLength = 3;
  static constexpr int MaxLength = 30;

  Inject<LoginManager> loginManager{this};

  // Set from the template.
  Ref<SceneObject> loginInput, passwordInput, startGameButton, restorePasswordButton;
  Ref<ServerSelectionElement> serverSelection;  // shown in development builds only

  // The message key of the first check the pair fails, or empty when it passes. Lengths count
  // UTF-16 code units.
  static std::string Validate(const std::string& name, const std::string& password);
  static bool IsLoginDataValid(const std::string& name, const std::string& password);

  void OnStartGamePressed();
  void OnRestorePassword();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  std::string Text(const Ref<SceneObject>& input) const;
  bool buttonPressed_ = false;
};
