#pragma once

// The privacy-policy screen a new player accepts before a device account is registered. It
// links to the publisher's terms of use and privacy policy; accepting runs OnAgreed. Back
// declines (OnDeclined) only while a profile is active: a new player can only accept.
//
// The login flow opens it and sets both callbacks; either may be empty.

#include "ui/screen_controller.h"

class PrivacyPolicyScreen : public ScreenController {
  REFLECTED;

 public:
  Callback<> OnAgreed;
  Callback<> OnDeclined;

  // Set from the template.
  Ref<SceneObject> termsButton, privacyButton, acceptButton;

  void OnTermsOfServiceClick();
  void OnPrivacyPolicyClick();
  void OnAcceptClick();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  void OpenAddress(const std::string& url);
  bool accepted_ = false;
};
