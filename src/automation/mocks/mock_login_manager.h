// The scenarios' login service: registration, the stored profile's login and the sign-in by
// name and password answer at once, each failing as its switch says, through the error handler
// as a server answer would. Successes sync through the registered player service and load the
// garage (a new player) or the lobby.
#pragma once

#include <string>

#include "net/client.h"
#include "offline/offline_login_manager.h"

class MockLoginManager : public OfflineLoginManager {
  REFLECTED;

 public:
  // The only credentials the sign-in accepts.
  static constexpr const char* CORRECTLOGIN = "racerx";
  static constexpr const char* CORRECTPASSWORD = "vroomy";

  // Switches the scenarios set; the failing path repeats while one stays set.
  bool RegisterUserAndLoginFailure = false;
  bool LoginAuthenticationError = false;
  bool LoginSessionInvalidatedError = false;
  // What was called.
  bool RegisterUserAndLoginCalled = false;
  bool LoginCalled = false;
  bool LoginUsernameCalled = false;

  void RegisterPlayerAndLogin(Callback<> onSuccess, bool beforeRaceTutorial) override;
  void LoginActiveProfile() override;
  void LoginExistingProfile(const std::string& username, const std::string& password,
                            Callback<> onSuccess, Callback<Failure> onFailure) override;

 private:
  void OnSuccess(Callback<> onSuccess, bool isNewProfile);
  Client::PrivacyPolicyError PolicyHandler();
};
