#pragma once

// The screens around the player's consent and personal data, beside the privacy policy: the
// confirmation that deletes the player's account data on the server and removes the profile
// from this device, the tracking-permission pre-prompt, the choice between the stored player
// and the platform game service's player, and the customer-interview invitation.

#include <functional>

#include "ui/screens/screen_controller.h"

class Client;
class DataScienceAnalytics;
class LoginManager;
class PlayerManager;
class Profile;
class SubscriptionsManager;
class UiText;

// Typing the confirmation word of the current language and accepting deletes the account.
class DeleteDataConfirmScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<Client> client{this};
  Inject<PlayerManager> playerService{this};
  Inject<LoginManager> loginManager{this};
  Inject<SubscriptionsManager> subscriptionsManager{this};

  // Set from the template.
  Ref<SceneObject> confirmInput, incorrectInputHint, acceptButton, declineButton;
  Ref<UiText> confirmText, subscriptionWarning;

  void Accept();
  void Decline();
  bool RequestSent() const { return sent_; }

 protected:
  void OnShow() override;

 private:
  void OnDeleted();
  int64_t deletedId_ = 0;
  std::string deletedName_;
  bool sent_ = false;
};

// Asks before the platform's tracking-permission prompt; the answer goes to the analytics.
class CustomIDFAPopupScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<DataScienceAnalytics> analytics{this};

  Ref<SceneObject> okButton, privacyButton;

  void Init(const std::string& source);
  void OnOkPressed();
  void OpenPrivacyPolicy();

 private:
  bool hasAgreed_ = false;
};

// Play on as the stored player, or load the platform game service's other player.
class IosPopupGCController : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> stayLabel, loginLabel, descriptionLabel;
  Ref<SceneObject> stayButton, loginButton;

  void Init(const std::string& currentPlayerId, const std::string& currentLicense,
            const std::string& otherPlayerId, Callback<> onLogin, Callback<> onStay);
  void Stay();
  void Login();
  void OnBackPressed() override;

 private:
  Callback<> onStay_, onLogin_;
};

// An invitation to a customer interview, offered in a few countries only.
class CustomerInterviewScreen : public ScreenController {
  REFLECTED;

 public:
  Callback<> OnCloseCallback;
  Ref<SceneObject> closeButton;

  static bool ShouldShow(const ::Profile& profile);
  void Open();
  void Close();
  void OnBackPressed() override;
};
