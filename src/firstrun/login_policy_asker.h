// Asks for the privacy policy through the login of the active profile (`login_manager.h`).
#pragma once

#include "net/privacy_policy_asker.h"

class LoginPolicyAsker : public PrivacyPolicyAsker {
  REFLECTED;

 public:
  void AskForPolicy() override;
};
