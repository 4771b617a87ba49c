// One stored profile in the account page's list: its name, the day it was made and its
// avatar, with a load and a remove button that the page answers. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class AvatarLoader;
class Profile;
class ProfileEditSwitchPage;
class UiPicture;
class UiText;

class ProfileItemController : public Component {
  REFLECTED;

 public:
  Inject<AvatarLoader> avatarLoader{this};

  // Set from the template.
  Ref<UiPicture> avatarImage;
  Ref<UiText> nameText, registrationDateText;
  Ref<SceneObject> videoAdButton;

  int64_t ProfileId = 0;

  void Init(const ::Profile& profile, ProfileEditSwitchPage* page);
  void OnLoadPressed();
  void OnRemovePressed();

 private:
  Ref<ProfileEditSwitchPage> page_;
};
