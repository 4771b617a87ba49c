// Scenarios of everything before the lobby: the stored profile's login at start-up, a new
// player's registration and the sign-in by name and password, each driven through the real
// screens against the mock login, player and client services, whose switches provoke one
// outcome per scenario. Each checks the screen that opens, the alert and its text.
#pragma once

#include <string>

#include "automation/ui_test.h"
#include "core/injector.h"

class MockClient;
namespace Mocks {
class MockFacebookClient;
}
class MockLoginManager;
class MockPlayerManager;
class OfflineSettings;
class UIManager;

class UITestLogin : public UITest {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Ptr<OfflineSettings> settings;
  Ptr<MockLoginManager> loginManager;
  Ptr<MockPlayerManager> playerManager;
  Ptr<Mocks::MockFacebookClient> facebookClient;
  Ptr<MockClient> mockClient;

  UITestLogin();
  ~UITestLogin() override;

  Routine Init();

  Routine RegisterNewPlayerNetworkError();
  Routine RegisterNewPlayerDeclinePrivacyPolicy();
  Routine RegisterNewPlayer();
  Routine LoginExistingAccWithPassword();
  Routine LoginExistingAccAcceptPrivacyPolicy();
  Routine LoginExistingAccWithIncorrectPassword();
  Routine LoginExistingAccWithIncorrectLogin();
  Routine LoginExistingAccWithEmptyPassword();
  Routine LoginExistingAccWithPassword2Symbols();
  Routine LoginExistingAccWithEmptyFields();
  Routine LoginFacebookWithoutTheNetwork();
  Routine LoginGoogleWithoutTheStore();
  Routine RestorePasswordSuccess();
  Routine RestorePasswordFail();
  Routine RestorePassword3SymbolsWarning();
  Routine LoginActiveProfile();
  Routine LoginActiveProfileInvalidSession();
  Routine LoginActiveProfileAuthenticationError();
  Routine LoginActiveProfileSyncError();
  Routine LoginActiveProfileTechError();
  Routine LoginActiveProfileAcceptPrivacyPolicy();

 private:
  // The garage scene with the welcome screen, then the sign-in screen from it.
  Routine LoadWelcome();
  Routine OpenSignIn();
  // The sign-in screen's restore button, the input entered into the popup, its OK, and the
  // alert with the key expected, closed.
  Routine RestorePassword(std::string input, std::string expectedKey);
  // The welcome screen's new-player step.
  Routine StartRegistration();
  // Types into the sign-in screen's inputs; an empty value is left untyped.
  void TypeCredentials(const std::string& login, const std::string& password);
  // Presses the object of that name on the screen in front (or the alert).
  Routine PressNamed(std::string name);
  Routine WaitForAlert();
  // Waits until the alert's message shows the text of `key`.
  Routine AssertAlertMessage(std::string key);
  // A new empty offline profile is made active, then the start-up scene runs as at launch.
  Routine BootWithActiveProfile();
  Routine WaitScene(std::string scene);
};
