/*
 * Shows one stored profile in the account page's list and passes its two button presses to the
 * page, which finds the profile again by ProfileId.
 */
#include "social/profile/profile_item_controller.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "social/avatar_loader.h"
#include "social/profile/profile_edit_switch_page.h"
#include "social/profile/profile_page.h"

REFLECT(ProfileItemController, Component, FIELD(avatarImage), FIELD(nameText),
        FIELD(registrationDateText), FIELD(videoAdButton), METHOD(OnLoadPressed),
        METHOD(OnRemovePressed));

void ProfileItemController::Init(const ::Profile& profile, ProfileEditSwitchPage* page) {
  // Has to come before avatarLoader is tested below, since the injected members are filled here.
  DependencyInjector::InjectObject(*this);
  page_ = page;
  ProfileId = profile.Id();
  if (avatarImage && avatarLoader) {
    // The callback captures this reference and not the controller, because the picture may arrive
    // after the list has been rebuilt and this entry destroyed.
    Ref<UiPicture> avatar = avatarImage;
    avatarLoader->LoadAsync(&profile, {{this, [avatar](Ptr<Texture2D> picture) {
                                          if (picture && avatar)
                                            CarAssetManager::ShowThumbnail(avatar.get(), picture);
                                        }}});
  }
  nameText->SetText(profile.Username());
  registrationDateText->SetText(ProfilePage::FormatDate(profile.TimeCreated()));
  videoAdButton->SetActive(false);
}

void ProfileItemController::OnLoadPressed() {
  // The page is held by reference and tested on each press, so nothing happens once it is gone.
  if (ProfileEditSwitchPage* page = page_.get()) page->OnSwitchProfilePressed(this);
}

void ProfileItemController::OnRemovePressed() {
  if (ProfileEditSwitchPage* page = page_.get()) page->OnRemoveProfilePressed(this);
}
