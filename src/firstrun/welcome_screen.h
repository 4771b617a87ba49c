#pragma once

// Who is playing: the garage's starting screen when the game has to ask. A new player (no
// profile on this device) starts as one at once; otherwise the player may start anew, sign in
// with a name or e-mail address and a password, or go on to the lobby.
//
// The screens only check input, hold the loading overlay and react to the login manager's
// callbacks; every sign-in ends in a call of the login manager.

#include "ui/screen_controller.h"

class Client;
class LoginManager;
class UiText;

class WelcomeScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<LoginManager> loginManager{this};
  Inject<Client> client{this};

  // Where the garage camera looks while the screen is up.
  float cameraDistance = 6;
  float cameraPolarAngle = 6;
  float cameraFieldOfView = 50;

  // Set from the template.
  Ref<UiText> playersOnlineLabel;
  Ref<SceneObject> newPlayerButton, signInButton, startGameButton;

  void NewPlayer();
  void LoginExistingAccount();
  void StartGame();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  void OnNewPlayerLoadingViewShown();
  void TryShowPlayerCar();
  void PointCamera();
  bool busy_ = false;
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

  // The message key of the first check the pair fails, or empty when it passes. Lengths count
  // UTF-16 code units.
  static std::string Validate(const std::string& name, const std::string& password);
  static bool IsLoginDataValid(const std::string& name, const std::string& password);

  void OnStartGamePressed();
  void OnRestorePassword();
  void OnBackPressed() override;
  bool SignInUnderWay() const { return buttonPressed_; }

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  std::string Text(const Ref<SceneObject>& input) const;
  bool buttonPressed_ = false;
};
