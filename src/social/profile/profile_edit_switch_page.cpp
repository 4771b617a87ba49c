/*
 * Shows the active profile's account data and turns presses into popups, network requests or a
 * profile switch. Refresh rereads everything from the settings, and the smaller refreshes redo one
 * part after a request ends. Linking a social account runs under the loading overlay, with
 * waitsUnderOverlay_ recording that this page raised it, so that OnDestroy can take it down if the
 * answer has not come. Entries for the other stored profiles are rebuilt on each refresh and call
 * back into the page to switch or remove.
 */
#include "social/profile/profile_edit_switch_page.h"

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_screens.h"
#include "firstrun/profile_edit_popup_screen.h"
#include "firstrun/welcome_screen.h"
#include "net/client.h"
#include "net/sign_in_helpers.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/profile/profile_item_controller.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/Profile.h"
#include "wire/UpdateProfileRequest.h"

REFLECT(ProfileEditSwitchPage, ProfileTab, FIELD(nameText), FIELD(emailText), FIELD(passwordText),
        FIELD(emailEditButton), FIELD(emailEditIcon), FIELD(emailConfirmedRoot),
        FIELD(emailNotConfirmedRoot), FIELD(newsletterRoot), FIELD(newsletterToggle),
        FIELD(facebookRoot), FIELD(googleRoot), FIELD(facebookLabel), FIELD(googleLabel),
        FIELD(profilesContent), FIELD(profileItemTemplate), FIELD(addProfileTemplate),
        METHOD(OnEditNamePressed), METHOD(OnEditEmailPressed), METHOD(OnEditPasswordPressed),
        METHOD(OnRestorePasswordPressed), METHOD(OnAddProfilePressed),
        METHOD(OnLogInOutFacebookPressed), METHOD(OnLogInOutGooglePressed),
        METHOD(OnDeletePersonalDataPressed));

namespace {

// An unset reference is skipped, so the page still works with a template that lacks the label.
void SetText(const Ref<UiText>& text, const std::string& value) {
  if (UiText* t = text.get()) t->SetText(value);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void ProfileEditSwitchPage::OnAwaked() {
  newsletterToggle->changed += {this, &ProfileEditSwitchPage::OnSubscribeNewsletterChanged};
  // OnDestroy removes this handler again; without that the dispatcher would keep calling a
  // destroyed page.
  eventDispatcher->OnResume += {this, &ProfileEditSwitchPage::OnResume};
  BuildProfiles();
}

void ProfileEditSwitchPage::OnDestroy() {
  // The dispatcher is tested because it may already be gone when the page is destroyed.
  if (eventDispatcher) eventDispatcher->OnResume -= {this, &ProfileEditSwitchPage::OnResume};
  // Closed while its sign-in waits (back pressed as the overlay came up): the answer finds no
  // page to take the overlay down, which would then cover the game for good.
  // Only the plain overlay it took up goes, and never a scene load's.
  if (!waitsUnderOverlay_ || !uiManager || !uiManager->IsInitialized() ||
      uiManager->HasSceneLoadingOperation() || uiManager->ClosingAllScreens())
    return;
  // An overlay that is already hiding needs no second call, and one with a custom screen is not
  // the plain one that ShowDefault was asked for here.
  if (::Loading* overlay = uiManager->GetLoading();
      overlay && overlay->Shown() && !overlay->Hiding() && !overlay->CustomScreen())
    overlay->Hide();
}

void ProfileEditSwitchPage::OnEnabled() {
  Refresh();
}

void ProfileEditSwitchPage::OnResume() {
  // The resume event also reaches the page while it is hidden. It can be ignored then, since
  // OnEnabled refreshes when the page is shown again.
  if (GameObject()->ActiveInHierarchy()) Refresh();
}

void ProfileEditSwitchPage::Refresh() {
  const Ptr<::Profile>& profile = settings->Profile();
  // Without an active profile the page keeps what it last showed.
  if (!profile) return;
  SetText(nameText, profile->Username());
  const bool confirmed = profile->EmailConfirmed();
  SetText(emailText, profile->Email());
  // A confirmed address can no longer be edited here; OnEditEmailPressed applies the same rule to
  // the press itself.
  emailEditButton->SetInteractable(!confirmed);
  SetShown(emailEditIcon, !confirmed);
  SetShown(emailConfirmedRoot, confirmed);
  // An empty address shows neither mark: it is not confirmed, but there is nothing to confirm
  // either.
  SetShown(emailNotConfirmedRoot, !confirmed && !profile->Email().empty());
  // The mask is a fixed text that tells only whether a password is set, not its length.
  SetText(passwordText, profile->PasswordSet() ? "******" : "");
  RefreshNewsletter();
  RefreshSocial();
  BuildProfiles();
}

void ProfileEditSwitchPage::RefreshNewsletter() {
  const Ptr<::Profile>& profile = settings->Profile();
  // The newsletter choice is offered only to a profile with a confirmed address; otherwise the
  // whole block is hidden and the toggle is left as it was.
  const bool shown = profile && profile->HaveConfirmedEmail();
  SetShown(newsletterRoot, shown);
  // Set silently, so that showing the stored choice is not taken for a press that sends a request.
  if (shown && newsletterToggle)
    newsletterToggle->SetIsOnSilently(profile->Thrift()->SubscribedToMarketingBullshit());
}

void ProfileEditSwitchPage::RefreshSocial() {
  const Ptr<::Profile>& profile = settings->Profile();
  Log::Info(Format("facebookLoginRoot {0} | facebookLoginText {1} | systemTools {2}",
                   static_cast<bool>(facebookRoot), static_cast<bool>(facebookLabel),
                   systemTools.get() != nullptr));
  // Without the system tools the Facebook entry is hidden, just as when they report it disabled.
  SetShown(facebookRoot, systemTools && systemTools->IsFBEnabled());
  SetText(facebookLabel,
          Localize(profile->IsConnectedToFacebook() ? "facebookDisconnect" : "facebookConnect"));
  SetShown(googleRoot,
           DependencyInjector::Resolve<GooglePlusLoginHelper>()->IsGooglePlayAvailable());
  SetText(googleLabel,
          Localize(profile->IsConnectedToGoogle() ? "googleDisconnect" : "googleConnect"));
  // Signing in with the other vendors' accounts is a phone's; this build has none to offer.
}

void ProfileEditSwitchPage::BuildProfiles() {
  SceneObject* content = profilesContent.get();
  if (!content) return;
  // The loop runs over a copy of the child list, so destroying children cannot disturb the
  // iteration.
  for (const Ptr<SceneObject>& child : std::vector<Ptr<SceneObject>>(content->Children()))
    Destroy(child.get());
  const Ptr<::Profile>& active = settings->Profile();
  Ptr<Template> item = Resources::LoadTemplate(profileItemTemplate);
  for (const Ptr<::Profile>& stored : settings->Profiles()) {
    // The active profile is left out because the page above already shows it. With no active
    // profile, every stored one is listed.
    if (!stored || (active && stored->Id() == active->Id()) || !item) continue;
    Ptr<SceneObject> entry = item->Instantiate(content);
    if (!entry) continue;
    // The entry gets the page itself, which is how its load and remove buttons find their way back
    // here.
    if (auto* controller = entry->GetComponent<ProfileItemController>())
      controller->Init(*stored, this);
  }
  // Made after the stored profiles, so that it closes the list.
  if (Ptr<Template> add = Resources::LoadTemplate(addProfileTemplate)) {
    // An element made under the page at run time: its template cannot name the page.
    Ptr<SceneObject> entry = add->Instantiate(content);
    if (entry)
      UIExtensions::ListenClick(*entry, {this, &ProfileEditSwitchPage::OnAddProfilePressed});
  }
}

// The mode travels as an int because the header does not declare the popup's enum; callers cast
// from PopupMode and it is cast back here. Nothing more happens if the popup does not open.
void ProfileEditSwitchPage::OpenPopup(int mode) {
  if (auto* popup = uiManager->Open<ProfileEditPopupScreen>())
    popup->Init(static_cast<ProfileEditPopupScreen::PopupMode>(mode));
}

void ProfileEditSwitchPage::OnEditNamePressed() {
  OpenPopup(static_cast<int>(ProfileEditPopupScreen::PopupMode::EditName));
}

void ProfileEditSwitchPage::OnEditEmailPressed() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->EmailConfirmed()) return;
  OpenPopup(static_cast<int>(ProfileEditPopupScreen::PopupMode::EditEmail));
}

void ProfileEditSwitchPage::OnEditPasswordPressed() {
  OpenPopup(static_cast<int>(ProfileEditPopupScreen::PopupMode::EditPassword));
}

void ProfileEditSwitchPage::OnRestorePasswordPressed() {
  OpenPopup(static_cast<int>(ProfileEditPopupScreen::PopupMode::RestorePassword));
}

void ProfileEditSwitchPage::OnDeletePersonalDataPressed() {
  // Back from the confirmation, the keys return to the button that opened it: shown again, the
  // profile screen would otherwise give them to its first tab.
  CanvasInputModule* input = uiManager->InputModule();
  // Without an input module there is no selection, and the search below does not run.
  SceneObject* pressed = input ? input->Selected() : nullptr;
  auto* screen = GameObject()->GetComponentInParent<ScreenController>();
  // Climbs from the selected object through its parents. The selection is remembered only if this
  // page is among them, so a selection elsewhere on the screen does not replace SelectedItem.
  for (SceneObject* o = pressed; o && screen; o = o->Parent())
    if (o == GameObject()) {
      screen->SelectedItem = pressed;
      break;
    }
  // Opened last, because the selection has to be read and stored before another screen takes over.
  uiManager->Open<DeleteDataConfirmScreen>();
}

// No profile is made here; the garage scene is loaded with the welcome screen, which takes over
// from there.
void ProfileEditSwitchPage::OnAddProfilePressed() {
  uiManager->LoadScene(SceneName::Garage, &WelcomeScreen::StaticType(), {}, false, {});
}

void ProfileEditSwitchPage::OnLogInOutFacebookPressed() {
  // Tested before the overlay goes up, so that a press without a profile leaves nothing to take
  // down.
  if (!settings->Profile()) return;
  // The binding waits on the network under the overlay; a failed binding without a call back
  // has its overlay taken down by the error's alert.
  waitsUnderOverlay_ = true;
  uiManager->GetLoading()->ShowDefault(
      {{this, [this] {
          // The profile is read again because this runs from the overlay's callback, by when the
          // active one may have changed or gone.
          const Ptr<::Profile>& profile = settings->Profile();
          if (!profile) return HideLoadingAndRefreshSocial();
          if (profile->IsConnectedToFacebook()) {
            playerManager->DisconnectFacebook({{this, [this] { HideLoadingAndRefreshSocial(); }}});
          } else {
            // Success and failure end the same way: the overlay goes and the label is read from
            // the profile, so a failed attempt simply shows the old state. The string passed on
            // success is not needed.
            playerManager->ConnectFacebook(
                {{this, [this](std::string) { HideLoadingAndRefreshSocial(); }}},
                {{this, [this] { HideLoadingAndRefreshSocial(); }}});
          }
        }}});
}

void ProfileEditSwitchPage::OnLogInOutGooglePressed() {
  if (!settings->Profile()) return;
  // Set before the overlay is requested, so that a page destroyed while the overlay is still
  // coming up also takes it down.
  waitsUnderOverlay_ = true;
  uiManager->GetLoading()->ShowDefault(
      {{this, [this] {
          const Ptr<::Profile>& profile = settings->Profile();
          if (!profile) return HideLoadingAndRefreshSocial();
          if (profile->IsConnectedToGoogle()) {
            playerManager->DisconnectGoogle({{this, [this] { HideLoadingAndRefreshSocial(); }}});
          } else {
            // The labels come from the profile and not from the answer, so the string it brings is
            // ignored.
            playerManager->ConnectGoogle(
                {{this, [this](std::string) { HideLoadingAndRefreshSocial(); }}});
          }
        }}});
}

void ProfileEditSwitchPage::HideLoadingAndRefreshSocial() {
  // Cleared first: from here on the page has no claim on the overlay, and OnDestroy must not hide
  // one that someone else raised later.
  waitsUnderOverlay_ = false;
  uiManager->GetLoading()->Hide();
  RefreshSocial();
}

void ProfileEditSwitchPage::OnSubscribeNewsletterChanged(bool on) {
  const Ptr<::Profile>& profile = settings->Profile();
  // A value the profile already holds needs no request, which also stops a toggle set back to the
  // stored value from sending one.
  if (!profile || on == profile->Thrift()->SubscribedToMarketingBullshit()) return;
  // Only the newsletter field is set on the request; no other profile field is touched here.
  auto request = New<wire::UpdateProfileRequest>();
  request->SetSubscribedToMarketingBullshit(on);
  // Either way the toggle shows what the profile holds afterwards.
  playerManager->UpdateProfile(request, {{this, [this] { RefreshNewsletter(); }}},
                               {{this, [this](Failure) { RefreshNewsletter(); }}});
}

void ProfileEditSwitchPage::OnSwitchProfilePressed(ProfileItemController* item) {
  if (!item) return;
  const int64_t id = item->ProfileId;
  // The entry knows only the id, so the profile is looked up again in the settings. If it is no
  // longer stored, the press does nothing.
  for (const Ptr<::Profile>& stored : settings->Profiles()) {
    if (!stored || stored->Id() != id) continue;
    // The switch happens under the tips overlay, which the new profile's login leaves through.
    uiManager->GetLoading()->ShowLoadingTips(
        {{this, [this, stored] {
            // The order matters: the old profile's connection state, Facebook login and events are
            // cleared while it is still active. Then the new profile is set, and the login comes
            // last because it logs in whichever profile is active. The callback holds its own copy
            // of `stored`, since the loop variable is gone by the time it runs.
            DependencyInjector::Resolve<Client>()->ResetTransportState();
            playerManager->LogoutFromFacebook();
            DependencyInjector::Resolve<GameEventManager>()->ClearEvents();
            settings->SetProfile(stored);
            loginManager->LoginActiveProfile();
          }}});
    return;
  }
}

void ProfileEditSwitchPage::OnRemoveProfilePressed(ProfileItemController* item) {
  Alert* alert = item ? uiManager->GetAlert() : nullptr;
  if (!alert) return;
  // The id is copied because the callback runs after the player answers, and the entry may have
  // been destroyed by a rebuild in the meantime.
  const int64_t id = item->ProfileId;
  alert->Confirm("labelProfileRemoveConfirm", "buttonLabelRemove",
                 {{this,
                   [this, id] {
                     // Removal, saving and rebuilding follow in this order, so that both the saved
                     // data and the new list lack the profile. Cancelling has an empty callback
                     // and changes nothing.
                     settings->RemoveProfile(id);
                     settings->Persist();
                     BuildProfiles();
                   }}},
                 "buttonLabelCancel", {});
}
