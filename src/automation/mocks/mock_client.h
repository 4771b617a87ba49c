// The scenarios' game-server client for logins: every session counts as valid and every login
// succeeds, unless ShowTermsAndConditions asks for the privacy policy once first. Every other
// request goes the base client's way.
#pragma once

#include "net/client.h"

class MockClient : public Client {
  REFLECTED;

 public:
  // One-shot: the next login is refused for the privacy policy, with a policy stamped now.
  bool ShowTermsAndConditions = false;

  bool IsSessionValid(int64_t userId) const override;
  void Login(Ptr<wire::LoginRequest> request, LoginSuccess onSuccess, LoginFailure onFailure,
             PrivacyPolicyError onPrivacyPolicyError) override;
};
