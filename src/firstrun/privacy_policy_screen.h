#pragma once

// The privacy-policy screen a new player accepts before a device account is registered. It
// links to the publisher's terms of use and privacy policy; accepting runs OnAgreed. Back
// declines (OnDeclined) only while a profile is active: a new player can only accept.
//
// The login flow opens it and sets both callbacks; either may be empty.

#include "ui/screens/screen_controller.h"

// Opens one of the publisher's pages in the browser. A ticker says when the deployment names
// no address for it, or names one that nothing on this device opens (with the address, so the
// player can open it by hand).
void OpenPublisherPage(const std::string& url);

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
  void OnShow() override;

 private:
  bool accepted_ = false;
};
