// The social-network client of the login scenarios: a login succeeds at once, in the same
// call, without the network. A scenario puts it in place with DependencyInjector::ReplaceComponent.
#pragma once

#include "net/sign_in_helpers.h"

namespace Mocks {

class MockFacebookClient : public FacebookClient {
  REFLECTED;

 public:
  static constexpr const char* kAccessToken = "T";
  static constexpr const char* kUserId = "1";

  // Calls back at once with the fixed token and user id.
  void Login(SocialLoggedIn onSuccess, Callback<> onFailure = {}) override;
  bool LoginCalled() const { return loginCalled_; }

 private:
  bool loginCalled_ = false;
};

}  // namespace Mocks
