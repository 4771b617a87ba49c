// The profile screen's account page: the name, e-mail, password state and newsletter of the
// active profile, with the edit popup for each; the social accounts bound to it; and the other
// profiles stored on this device, to load or remove, ending with the entry that adds one; and
// the way to have the account's data deleted. The view is read again each time the page is
// shown and when the game resumes. Main thread only.
#pragma once

#include "social/profile/profile_tab.h"

class ApplicationEventDispatcher;
class LoginManager;
class PlayerManager;
class ProfileItemController;
class Settings;
class SystemTools;
class UIManager;
class UiButton;
class UiText;
class UiToggle;

class ProfileEditSwitchPage : public ProfileTab {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<SystemTools> systemTools{this};
  Inject<UIManager> uiManager{this};
  Inject<PlayerManager> playerManager{this};
  Inject<LoginManager> loginManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // Set from the template.
  Ref<UiText> nameText, emailText, passwordText;
  Ref<UiButton> emailEditButton;
  Ref<SceneObject> emailEditIcon, emailConfirmedRoot, emailNotConfirmedRoot;
  Ref<SceneObject> newsletterRoot;
  Ref<UiToggle> newsletterToggle;
  Ref<SceneObject> facebookRoot, googleRoot;
  Ref<UiText> facebookLabel, googleLabel;
  Ref<SceneObject> profilesContent;  // the list's content root
  std::string profileItemTemplate;   // a stored profile
  std::string addProfileTemplate;    // the entry that adds one

  void OnEditNamePressed();
  void OnEditEmailPressed();
  void OnEditPasswordPressed();
  void OnRestorePasswordPressed();
  void OnAddProfilePressed();
  void OnLogInOutFacebookPressed();
  void OnLogInOutGooglePressed();
  void OnSubscribeNewsletterChanged(bool on);
  void OnSwitchProfilePressed(ProfileItemController* item);
  void OnRemoveProfilePressed(ProfileItemController* item);
  // Asks for the deletion of the account's data, on its own confirmation screen.
  void OnDeletePersonalDataPressed();

 protected:
  void OnAwaked() override;
  void OnEnabled() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void RefreshNewsletter();
  void RefreshSocial();
  void HideLoadingAndRefreshSocial();
  void BuildProfiles();
  void OnResume();
  void OpenPopup(int mode);

  // A social sign-in or sign-out waits under the loading overlay that this page took up.
  bool waitsUnderOverlay_ = false;
};
