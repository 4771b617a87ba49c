/*
 * Keeps a tab bar and a set of sliding pages on the same index. Init places the screen on a page
 * directly and marks its toggle silently; after that, toggle changes arrive in OnTab, which
 * records the wanted page in `pendingPage_` and lets FlipToPending move there. Since FlipToPending
 * is also the callback for a finished slide, a press made during a slide is carried out when it
 * ends. Showing the screen again makes the current page reread its data, and the remaining
 * handlers open help, support, privacy and achievements.
 */
#include "social/profile/profile_screen.h"

#include <string>

#include "core/device/system_tools.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "firstrun/privacy_policy_screen.h"
#include "platform/deployment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/mail/contact_support.h"
#include "social/profile/profile_achievements_controller.h"
#include "social/profile/profile_tab.h"
#include "ui/device_services.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/ui_manager.h"

REFLECT(ProfileScreen, ScreenController, FIELD(pages),
        reflect::Field<Self, &Self::tabPaths>("tabs"), FIELD(controlsHelpTab),
        METHOD(OpenPrivacyPolicy), METHOD(OpenAchievements), METHOD(OpenHelpCentre),
        METHOD(OpenContactSupport));

// Init follows directly on opening, so an OnStart that runs later finds `initialized_` set and
// keeps the requested tab. The result is null when the screen could not be opened.
ProfileScreen* ProfileScreen::Open(StartingTab tab) {
  auto* screen = DependencyInjector::Resolve<UIManager>()->Open<ProfileScreen>();
  if (screen) screen->Init(tab);
  return screen;
}

void ProfileScreen::OnAwake() {
  tabs.clear();
  for (const std::string& path : tabPaths) {
    SceneObject* found = GameObject()->Find(path);
    // A path without a toggle still takes a slot, so the toggles after it keep the index of their
    // page.
    tabs.emplace_back(found ? found->GetComponent<UiToggle>() : nullptr);
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (UiToggle* toggle = tabs[i].get()) {
      const int index = static_cast<int>(i);
      // The index is captured by value, as the loop variable is gone when the toggle changes. A
      // handler gets both on and off; OnTab ignores the off.
      toggle->changed += {this, [this, index](bool on) { OnTab(index, on); }};
    }
  }
}

void ProfileScreen::OnStart() {
  // A screen opened without Init starts on the summary.
  if (!initialized_) Init(StartingTab::Profile);
  // Without a gamepad the tab is hidden here, yet OpenHelpCentre can still bring it back.
  controlsHelpTab->SetActive(systemTools->IsGamepadPresent());
}

// May be called more than once: the first call initializes the pages, a later one jumps without
// sliding. The toggle is set silently, because a notification would reach OnTab and ask for a flip
// to a page already in place.
void ProfileScreen::Init(StartingTab tab) {
  initialized_ = true;
  const int index = static_cast<int>(tab);
  if (pages->Initialized()) {
    pages->GoToPageImmediate(index);
  } else {
    pages->Init(index);
  }
  if (index >= 0 && static_cast<size_t>(index) < tabs.size()) {
    if (UiToggle* toggle = tabs[static_cast<size_t>(index)].get()) {
      toggle->SetIsOnSilently(true);
      // The keys start on the tab shown.
      SelectedItem = toggle->GameObject();
    }
  }
}

void ProfileScreen::OnShow() {
  // Back from a popup (an edit, the short profile): the page shown reads the profile again.
  FlipPage* flip = pages.get();
  // The page index is checked against both ends before it is used, so a screen whose pages are not
  // set up yet simply skips the reread.
  if (!flip || flip->CurrentPage < 0 || flip->CurrentPage >= flip->Count()) return;
  if (UiRect* page = flip->Pages[static_cast<size_t>(flip->CurrentPage)].get()) {
    if (ProfileTab* tab = page->GameObject()->GetComponent<ProfileTab>()) tab->Reshow();
  }
}

int ProfileScreen::CurrentPage() const {
  const FlipPage* flip = pages.get();
  return flip ? flip->CurrentPage : -1;
}

void ProfileScreen::OnTab(int index, bool on) {
  if (!on) return;
  FlipPage* flip = pages.get();
  if (!flip) return;
  // A tab pressed while the pages slide is where they go next: the bar and the page agree.
  pendingPage_ = index;
  // During a slide only the wish is stored, and a later press overwrites it. Sliding from 0 to 2
  // with presses on 4 and then 1 leaves 1 pending, so the next slide goes to 1 and 4 is never
  // visited.
  if (!flip->Animating) FlipToPending();
}

void ProfileScreen::FlipToPending() {
  FlipPage* flip = pages.get();
  const int target = pendingPage_;
  // Cleared before the slide starts. When the slide ends and calls this method again, -1 means no
  // new press came and the chain stops; left set, it would hide whether a new press had been made.
  pendingPage_ = -1;
  if (!flip || target < 0 || target == flip->CurrentPage) return;
  flip->GoToPage(target, {{this, &ProfileScreen::FlipToPending}});
}

void ProfileScreen::OpenPrivacyPolicy() {
  const auto& deployment = platform::CurrentDeployment();
  OpenPublisherPage(deployment ? deployment->privacyUrl : std::string());
}

void ProfileScreen::OpenAchievements() {
  uiManager->Open<ProfileAchievementsController>();
}

void ProfileScreen::OpenHelpCentre() {
  const auto& deployment = platform::CurrentDeployment();
  // Only the presence of a help address counts here: it selects the FAQ, and the address itself is
  // not passed on.
  if (deployment && !deployment->helpUrl.empty()) {
    grooveManager->ShowFAQ(false);
    return;
  }
  // A build that names no help page has the game's own: the controls help, shown and chosen
  // even without a gamepad.
  SceneObject* help = controlsHelpTab.get();
  if (!help) return;
  help->SetActive(true);
  // Set with notification, unlike in Init, so that the change reaches OnTab and the page flips as
  // if the tab had been pressed.
  if (UiToggle* toggle = help->GetComponent<UiToggle>()) toggle->SetIsOn(true);
}

void ProfileScreen::OpenContactSupport() {
  const Ptr<::Profile>& profile = settings->Profile();
  // With no profile loaded the mail still opens, with "0" in place of the player's id.
  MailBoxToContactSupport::OpenMailBox(profile ? std::to_string(profile->Id()) : "0");
}

void ProfileScreen::OnBackPressed() {
  CloseScreen();
}
